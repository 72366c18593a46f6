#pragma once

// What the window tests share: a settings file to start from, and a hand
// that answers each modal box as it comes up.

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

// Writes settings.cfg in the working directory and makes the program's
// settings objects read it again.
void write_settings(const QByteArray &ini);
QByteArray read_settings();

// Shows the window and makes it the active one, so that the keyboard focus
// moves as it does for a user.
bool show_active(QWidget *window);

// Types text key by key, Cyrillic included, as a keyboard layout would.
void type_text(QWidget *widget, const QString &text);

// Collects the debug lines written while it lives.
class DebugLines
{
public:
    DebugLines();
    ~DebugLines();
    QStringList lines;

private:
    QtMessageHandler previous;
};

struct SeenBox
{
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool has_parent = false;
    bool modal = false;
    int font_size = 0;
    QStringList buttons;
    QList<QMessageBox::ButtonRole> roles;
    QList<int> button_font_sizes;
};

class BoxAnswerer : public QObject
{
public:
    using Answer = std::function<void(QMessageBox *)>;

    BoxAnswerer();

    // Answers the next box; `seen` runs before the answer, while the box is up.
    BoxAnswerer &then(Answer answer, std::function<void()> seen = {});

    static Answer click(const QString &button);
    static Answer escape();
    static Answer close_box();
    static Answer enter();

    QList<SeenBox> boxes;
    int unexpected = 0; // boxes that came with no answer left (clicked away)

private:
    void poll();

    QTimer timer;
    QList<QPair<Answer, std::function<void()>>> answers;
};
