#include "platform/FormRegistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <gtest/gtest.h>

using namespace korvale;

namespace {

// A window kept for its next display: close() only hides it, as a dialog's Cancel does.
class HidingWindow : public QObject
{
    Q_OBJECT
public:
    HidingWindow(const QString &name, QStringList &closed) : m_closed(closed)
    {
        setObjectName(name);
        RegisterForm(this);
    }
public slots:
    void close() { m_closed << objectName(); }

private:
    QStringList &m_closed;
};

} // namespace

TEST(FormRegistry, UnloadingClosesNewestFirstAndDeletesWindowsThatOnlyHid)
{
    QStringList closed;
    auto *main = new HidingWindow(QStringLiteral("Main"), closed);
    QPointer<HidingWindow> selector = new HidingWindow(QStringLiteral("Selector"), closed);
    QPointer<HidingWindow> output = new HidingWindow(QStringLiteral("Output"), closed);

    UnloadFormsExcept(main);
    EXPECT_EQ(closed, QStringList({"Output", "Selector"}));
    EXPECT_EQ(LoadedForms(), QList<QObject *>({main}));
    // Still there for a caller that is using them in this turn of the event loop.
    EXPECT_FALSE(selector.isNull());

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(selector.isNull());
    EXPECT_TRUE(output.isNull());
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("Main")));
    delete main;
    EXPECT_TRUE(LoadedForms().isEmpty());
}

#include "FormRegistryTest.moc"
