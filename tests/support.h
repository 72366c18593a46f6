#pragma once

// What the window tests share: a settings file to start from, a hand that
// answers each modal box as it comes up, and the user's moves on the form.

#include "main.h"

#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <functional>

class QCheckBox;
struct Schedule;

// How the device layer names the reminder device (USB 16C0:05DF).
constexpr char DEVICE_PATH[] = "/dev/hidraw0#vid_16c0&pid_05df";

// Writes settings.cfg in the working directory and makes the program's
// settings objects read it again.
void write_settings(const QByteArray &ini);
QByteArray read_settings();

// How a run of the program in a child process ended, and what it printed
// as key=value lines.
struct ProgramRun
{
    int exit_code = -1; // -1 when it did not finish, -2 when it crashed
    QMap<QString, QString> out; // the last value of each name
    QList<QPair<QString, QString>> lines; // every line, in order
};

// Runs this test binary again with the argument --child, which its main
// (VELLOMIN_TEST_MAIN_WITH_CHILD) answers by running qMain, in `dir` and
// with `env` ("NAME=value" each) added to the environment.
ProgramRun run_program(const QString &dir, const QStringList &env = {});

// The main() of a suite whose cases run the program in a child process:
// with --child first, it starts the program through qMain, and the suite's
// start-up hook sees in_child(); otherwise it runs the cases.
#define VELLOMIN_TEST_MAIN_WITH_CHILD(TestObject)                                                  \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        if (enter_child(argc, argv))                                                               \
            return qMain(argc, argv);                                                              \
        QApplication app(argc, argv);                                                              \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// True when argv asks for a child (--child first); remembers what follows.
bool enter_child(int argc, char **argv);
// Whether this process is such a child.
bool in_child();
// Whether the child was started with `option` after --child.
bool child_option(const char *option);

// Waits for a child started by hand (at most 30 s, then kills it) and
// collects what it printed.
ProgramRun finish_program(QProcess &child);

// In such a child: calls `shown` with the program's window once it shows
// (never, for a start that is refused).
void when_window_shows(std::function<void(QWidget *)> shown);

// The bytes of `file`, or "(missing)" when it cannot be read.
QByteArray bytes_of(const QString &file);

// 15 January 2026 at hh:mm in the machine's zone.
quint32 at(int hh, int mm);
// Tomorrow at hh:mm in the machine's zone: a time still to come.
quint32 tomorrow_at(int hh, int mm);

// A schedule of `boxes` boxes of `calls` calls, every box named and every
// slot set and on, slot i at time_of(i).
Schedule every_slot_on(int boxes, int calls, const std::function<quint32(int)> &time_of);

// Shows the window and makes it the active one, so that the keyboard focus
// moves as it does for a user.
bool show_active(QWidget *window);

// Types text key by key, Cyrillic included, as a keyboard layout would.
void type_text(QWidget *widget, const QString &text);

// The child widget `name` of `window`; the test run stops if there is none.
template<class T = QWidget> T *child(const QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child widget %s", name);
    return found;
}

// Turns the mouse wheel by `notches` (positive: away from the user) with the
// pointer at `pos` in `window`, as the window system delivers it: to the
// widget under the pointer, as a spontaneous event, so that the toolkit
// gives that widget the focus if its focus policy asks for it.
void turn_wheel(QWidget *window, QPoint pos, int notches);

// Clicks the checkbox where its style takes clicks, as a user would.
void click_checkbox(QCheckBox *box);

// samples/style.qss, read as the program reads it.
QString sample_style_sheet();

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

// What `box` shows, as a test sees it.
SeenBox seen_box(const QDialog *box);

// The look every box of the program has: text and buttons at 18 pt, the
// buttons in `roles`, and no parent, so that it stands on its own above
// any window. Gives what differs from it, empty when nothing does.
QString box_look_faults(const SeenBox &box,
                        const QList<QMessageBox::ButtonRole> &roles = {QMessageBox::AcceptRole});

// Answers the modal boxes: each QMessageBox, and each dialog of the
// program's own that reads like one (its "text" and "icon" properties, its
// buttons in a QDialogButtonBox).
class BoxAnswerer : public QObject
{
public:
    using Answer = std::function<void(QDialog *)>;

    BoxAnswerer();

    // Answers the next box; `seen` runs before the answer, while the box is up.
    BoxAnswerer &then(Answer answer, std::function<void()> seen = {});
    // The same with an answer that needs a QMessageBox; any other box is
    // closed with a warning.
    BoxAnswerer &then(std::function<void(QMessageBox *)> answer, std::function<void()> seen = {});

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

// Clicks the button `button` of `window` and answers the box it brings up
// by clicking `answer`; gives that box as it was seen (empty if none came).
SeenBox press(QWidget *window, const char *button, const QString &answer = QStringLiteral("Ok"));

// Lets the test double present one device at DEVICE_PATH whose feature
// reports are `report_length` bytes, presses Connect and answers its box.
// Defined with the test double (vellomin_fake_hid).
SeenBox connect_fake_device(QWidget *window, unsigned short report_length = 5);
