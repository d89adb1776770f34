#include "core/ScriptOwnership.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <gtest/gtest.h>

using namespace korvale;

namespace {
QList<QPair<QObject *, bool>> g_heard;
} // namespace

TEST(ScriptOwnership, AMarkedObjectWithoutAParentIsTheScriptsAndEveryMarkIsHeard)
{
    SetScriptOwnershipListener([](QObject *object, bool scriptOwned) {
        g_heard.append({object, scriptOwned});
    });
    QObject parent;
    QObject object;
    EXPECT_FALSE(IsScriptOwned(&object));
    SetScriptOwned(&object);
    EXPECT_TRUE(IsScriptOwned(&object));
    // A parent deletes its children, whatever the mark says.
    object.setParent(&parent);
    EXPECT_FALSE(IsScriptOwned(&object));
    object.setParent(nullptr);
    EXPECT_TRUE(IsScriptOwned(&object));
    SetScriptOwned(&object, false);
    EXPECT_FALSE(IsScriptOwned(&object));
    SetScriptOwned(&object, false);
    SetScriptOwned(nullptr);
    EXPECT_FALSE(IsScriptOwned(nullptr));
    const QList<QPair<QObject *, bool>> expected = {
        {&object, true}, {&object, false}, {&object, false}};
    EXPECT_EQ(g_heard, expected);

    SetScriptOwnershipListener(nullptr);
    SetScriptOwned(&object);
    EXPECT_TRUE(IsScriptOwned(&object));
    EXPECT_EQ(g_heard.size(), 3);
}
