#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace korvale {

// "Memo": reads or edits a piece of free text, optionally with a web link. One window serves
// the whole run: callers fill it, show it modally and read the result. OK hides it and keeps
// its controls' contents; Close/Cancel and the close box unload it, which puts the controls
// back as designed (empty texts, "Close"), while the public members keep their values. A
// caller that stores what was typed does it as OK is pressed (ShowModal), so that a store
// refused keeps the window up with the text.
class MemoForm : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool MemoEnabled READ MemoEnabled WRITE SetMemoEnabled)
    Q_PROPERTY(QVariant Action READ Action WRITE SetAction)
    Q_PROPERTY(bool LinkEnabled MEMBER LinkEnabled)
    Q_PROPERTY(bool Dirty MEMBER Dirty)
public:
    // The border and caption the layout allows for: the window's outer size is its inner
    // size plus these twips.
    static constexpr float FrameWidth = 75;
    static constexpr float FrameHeight = 450;

    // Where the controls go for a window's outer size (twips), given the current places of
    // the memo box and the link box. A step that cannot be done (a negative width or height)
    // is nullopt: that control keeps its place, and the later steps use it as it is.
    struct Layout
    {
        QRectF Header;
        std::optional<QRectF> TextBox;
        std::optional<QRectF> Link;
        QRectF Footer;
    };
    static Layout ComputeLayout(const QSizeF &window, float headerHeight, float footerHeight,
                                const QRectF &textBox, const QRectF &link);

    explicit MemoForm(QWidget *parent = nullptr);
    // The loaded window, or a new one.
    static MemoForm *Instance();

    // Shows the window modally and returns how it was left (Action). OK first runs `store`,
    // when given, which stores what the boxes hold: while it refuses (it has said why), the
    // window stays up with what was typed, for OK again or Cancel.
    QString ShowModal(std::function<bool()> store = {});

    QString Text() const { return m_text; }
    // Shows the text in the memo box; Dirty becomes False.
    void SetText(const QString &text);
    bool MemoEnabled() const { return m_memoEnabled; }
    // False locks and disables the memo box.
    void SetMemoEnabled(bool enabled);
    // How the window was left: "OK" or "Cancel"; callers clear it before showing the window.
    QString Action() const { return m_action; }
    void SetAction(const QVariant &action);

    bool LinkEnabled = false;
    // True once the person changed the text.
    bool Dirty = false;
    // Held for callers; the window does not use it.
    QPointer<QObject> InputControl;

    QFrame *Header;
    QLineEdit *txtLink;
    QPushButton *btnEditLink;
    QPushButton *btnOpenLink;
    QPlainTextEdit *TextBox;
    QFrame *Footer;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void TextBox_Change();
    void btnOk_Click();
    void btnCancel_Click();
    void btnEditLink_Click();
    void btnOpenLink_Click();
    void layoutControls();
    // Puts the controls back as designed and hides the window.
    void unload();

    QString m_text;
    bool m_memoEnabled = false;
    QString m_action;
    // What OK runs before it hides the window, while ShowModal shows it.
    std::function<bool()> m_store;
};

} // namespace korvale
