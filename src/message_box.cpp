#include "message_box.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextDocumentFragment>
#include <QVariant>

QFont msg_fnt;

void set_up_message_font()
{
    msg_fnt.setPointSize(18);
}

void set_font_on_children(QWidget *window, const QFont &font)
{
    for (QWidget *child : window->findChildren<QWidget *>())
        child->setFont(font);
}

void result_box(QMessageBox::Icon icon, const QString &text, Qt::TextFormat format)
{
    QMessageBox msinfo;
    msinfo.setFont(msg_fnt);
    QPushButton *ok = msinfo.addButton(
        //: The button that closes a message
        QCoreApplication::translate("MessageBox", "Ok"), QMessageBox::AcceptRole);
    ok->setFont(msg_fnt);
    msinfo.setIcon(icon);
    msinfo.setTextFormat(format);
    msinfo.setText(text);
    msinfo.exec();
}

// As wide as some 70 characters, which read best, and at most nine tenths
// of the screen each way, leaving room for the window manager's frame; on the
// screen under the pointer, where the dialog will show.
static QSize long_box_size(const QLabel *text, int beside, int below, bool &fits)
{
    const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    const QRect area = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    const QSize most = area.size() * 9 / 10;
    int width = qMin(most.width(), 70 * text->fontMetrics().averageCharWidth() + beside);
    // On a wide and low screen, longer lines rather than a scroll bar.
    if (text->heightForWidth(width - beside) + below > most.height())
        width = most.width();
    const int height = text->heightForWidth(width - beside) + below;
    fits = height <= most.height();
    return QSize(width, qMin(most.height(), height));
}

void long_result_box(QMessageBox::Icon icon, const QString &text, const QString &columns)
{
    QDialog box;
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setFont(msg_fnt);
    box.setProperty("text", text);
    box.setProperty("icon", QVariant::fromValue(icon));
    // A screen reader reads a message box's text out as it opens; this
    // dialog it reads by its description.
    box.setAccessibleName(QGuiApplication::applicationDisplayName());
    box.setAccessibleDescription(QTextDocumentFragment::fromHtml(text).toPlainText());
    auto *picture = new QLabel;
    picture->setPixmap(QMessageBox::standardIcon(icon));
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setContentsMargins(0, 0, 8, 0); // off the scroll bar
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(label);
    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(
        //: The button that closes a message
        QCoreApplication::translate("MessageBox", "Ok"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto *layout = new QGridLayout(&box);
    layout->addWidget(picture, 0, 0, Qt::AlignTop);
    layout->addWidget(scroll, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
    // Only now: under a style sheet, a font set before the widget joins the
    // dialog is lost, and the scroll area passes none on.
    label->setFont(msg_fnt);
    ok->setFont(msg_fnt);

    box.ensurePolished(); // the style sheet's sizes
    const QMargins m = layout->contentsMargins();
    const int beside
        = picture->sizeHint().width() + layout->horizontalSpacing() + m.left() + m.right();
    const int below
        = buttons->sizeHint().height() + layout->verticalSpacing() + m.top() + m.bottom();
    bool fits = false;
    QSize size = long_box_size(label, beside, below, fits);
    if (!fits && !columns.isEmpty()) {
        label->setText(columns);
        box.setProperty("text", columns);
        size = long_box_size(label, beside, below, fits);
    }
    box.resize(size);
    box.exec();
}

bool question_box(const QString &text, QMessageBox::Icon icon, bool no_by_default)
{
    QMessageBox ms;
    QPushButton *yes
        = ms.addButton(QCoreApplication::translate("MessageBox", "Да"), QMessageBox::YesRole);
    QPushButton *no
        = ms.addButton(QCoreApplication::translate("MessageBox", "Нет"), QMessageBox::NoRole);
    ms.setFont(msg_fnt);
    yes->setFont(msg_fnt);
    no->setFont(msg_fnt);
    if (no_by_default) {
        ms.setDefaultButton(no);
        ms.setEscapeButton(no);
    }
    ms.setIcon(icon);
    ms.setText(text);
    ms.exec();
    return ms.clickedButton() == yes;
}

int choice_box(const QString &text, const QStringList &buttons, int escape, QMessageBox::Icon icon)
{
    QMessageBox ms;
    QList<QAbstractButton *> made;
    for (const QString &button : buttons) {
        QPushButton *b = ms.addButton(button, QMessageBox::ActionRole);
        b->setFont(msg_fnt);
        made << b;
    }
    ms.setFont(msg_fnt);
    if (!made.isEmpty())
        ms.setDefaultButton(static_cast<QPushButton *>(made.first()));
    if (escape >= 0 && escape < made.size())
        ms.setEscapeButton(made[escape]);
    ms.setIcon(icon);
    ms.setText(text);
    ms.exec();
    const int chosen = made.indexOf(ms.clickedButton());
    return chosen < 0 ? escape : chosen;
}
