/*
 * Drives the program from a test: it prepares settings.cfg, starts the test binary again as a
 * child, plays the user's input and records modal boxes. enter_child() must run before in_child()
 * or child_option(), which read the state it leaves. run_program() hands its started process to
 * finish_program(), which turns the output into a ProgramRun. BoxAnswerer works from a timer and
 * has to exist before the click that opens a box, because a modal box holds the caller until
 * something closes it.
 */
#include "support.h"

#include "settings_read.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <cstdio>

void write_settings(const QByteArray &ini)
{
    // Counts the calls: the first file is stamped 1000000001, the second 1000000002. Two files of
    // equal size written in the same clock tick still differ in time.
    static int generation = 0;
    QFile file(QStringLiteral("settings.cfg"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ini) != ini.size())
        qFatal("cannot write settings.cfg");
    // A distinct time stamp, so that the cached copy is always read again;
    // flushed first, or the buffered write would stamp it with the clock.
    file.flush();
    file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000 + ++generation),
                     QFileDevice::FileModificationTime);
    file.close();
    // Through the program's own reader: the toolkit's would fill the shared
    // cache with its own reading of the file.
    QScopedPointer<QSettings>(open_settings(QStringLiteral("settings.cfg")))->sync();
}

QByteArray read_settings()
{
    // A file that cannot be opened reads the same as an empty one here; bytes_of() tells the two
    // apart.
    QFile file(QStringLiteral("settings.cfg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ProgramRun run_program(const QString &dir, const QStringList &env)
{
    QProcess child;
    QProcessEnvironment vars = QProcessEnvironment::systemEnvironment();
    // Splits at the first '=' only: "A=b=c" sets A to "b=c". A name the system environment already
    // has is replaced.
    for (const QString &var : env)
        vars.insert(var.section(QLatin1Char('='), 0, 0), var.section(QLatin1Char('='), 1));
    child.setProcessEnvironment(vars);
    child.setWorkingDirectory(dir);
    // A start that fails shows up in finish_program(), whose wait returns false and leaves
    // exit_code at -1.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
    return finish_program(child);
}

static bool child_run = false;
static QStringList child_run_options;

bool enter_child(int argc, char **argv)
{
    child_run = argc > 1 && qstrcmp(argv[1], "--child") == 0;
    // Options begin at argv[2]: "test --child a b" keeps a and b. Without --child the loop does
    // not run.
    for (int i = 2; child_run && i < argc; ++i)
        child_run_options << QString::fromLocal8Bit(argv[i]);
    return child_run;
}

bool in_child()
{
    return child_run;
}

bool child_option(const char *option)
{
    return child_run_options.contains(QLatin1String(option));
}

ProgramRun finish_program(QProcess &child)
{
    ProgramRun run;
    // Also false for a child that was already waited for, so callers must hand it over before
    // waiting themselves.
    if (!child.waitForFinished(30000)) {
        child.kill();
        // Lets the killed process end before the caller destroys the QProcess; what it printed is
        // dropped.
        child.waitForFinished();
        return run;
    }
    run.exit_code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const int eq = line.indexOf('=');
        // Skips lines with no name before '=', such as the empty piece after the last newline.
        if (eq <= 0)
            continue;
        const QString key = QString::fromUtf8(line.left(eq));
        const QString value = QString::fromUtf8(line.mid(eq + 1));
        run.out[key] = value;
        run.lines.append({key, value});
    }
    return run;
}

void when_window_shows(std::function<void(QWidget *)> shown)
{
    auto *finder = new QTimer;
    QObject::connect(finder, &QTimer::timeout, [finder, shown] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("Widget") && w->isVisible()) {
                // Stopped first, so that an event loop run inside `shown` cannot find the window a
                // second time.
                finder->stop();
                shown(w);
                return;
            }
        }
    });
    finder->start(50);
}

QByteArray bytes_of(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

bool show_active(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

void type_text(QWidget *widget, const QString &text)
{
    // Key_unknown lets the character travel as the event's text, so it needs no key code of its
    // own.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void turn_wheel(QWidget *window, QPoint pos, int notches)
{
    // childAt() gives null where no child lies, and the window then takes the wheel itself. The
    // target is found once and kept for all notches.
    QWidget *target = window->childAt(pos);
    if (!target)
        target = window;
    const QPoint local = target->mapFrom(window, pos);
    const QPoint global = window->mapToGlobal(pos);
    // One event per notch, 120 being a notch in Qt's units: -3 sends three events of -120, 0 sends
    // none.
    for (int i = 0; i < qAbs(notches); ++i) {
        QWheelEvent event(local, global, QPoint(), QPoint(0, notches > 0 ? 120 : -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // As QTest sends its keys: sendEvent() would make it a program's.
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(target, &event);
    }
}

void click_checkbox(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    // The widget may be wider than its indicator and label, so its own middle could miss the area
    // that reacts.
    const QRect target = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, target.center());
}

SeenBox press(QWidget *window, const char *button, const QString &answer)
{
    // In place before the click: a handler that runs a modal box keeps mouseClick() from returning
    // until the timer has answered it.
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click(answer));
    QTest::mouseClick(child(window, button), Qt::LeftButton);
    return answerer.boxes.value(0);
}

QString sample_style_sheet()
{
    QFile file(QStringLiteral(VELLOMIN_SAMPLES "/style.qss"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no sample style sheet");
    return QString::fromLatin1(file.readAll());
}

// A message handler is a plain function and cannot carry an object, so it reaches the list through
// this pointer. There is one pointer, hence one collecting DebugLines at a time.
static QStringList *collecting = nullptr;

DebugLines::DebugLines()
{
    collecting = &lines;
    // Messages of other kinds are dropped while the object lives, as nothing is passed on to the
    // previous handler.
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtDebugMsg && collecting)
                collecting->append(text);
        });
}

DebugLines::~DebugLines()
{
    collecting = nullptr;
    qInstallMessageHandler(previous);
}

// A QMessageBox keeps its buttons in a QDialogButtonBox too.
static QDialogButtonBox *button_row(const QDialog *box)
{
    auto *row = box->findChild<QDialogButtonBox *>();
    if (!row)
        qFatal("a box without buttons");
    return row;
}

SeenBox seen_box(const QDialog *box)
{
    SeenBox seen;
    seen.text = box->property("text").toString();
    seen.icon = box->property("icon").value<QMessageBox::Icon>();
    seen.has_parent = box->parentWidget() != nullptr;
    seen.modal = box->isModal();
    seen.font_size = box->font().pointSize();
    const QDialogButtonBox *row = button_row(box);
    // The three lists grow together, so index i is the same button in each. The role cast relies
    // on both enums sharing their values.
    for (QAbstractButton *b : row->buttons()) {
        seen.buttons << b->text();
        seen.roles << QMessageBox::ButtonRole(row->buttonRole(b));
        seen.button_font_sizes << b->font().pointSize();
    }
    return seen;
}

QString box_look_faults(const SeenBox &box, const QList<QMessageBox::ButtonRole> &roles)
{
    // A SeenBox left at its defaults, as when no box came, has faults too: "text at 0 pt; roles "
    // with the default roles.
    QStringList faults;
    if (box.font_size != 18)
        faults << QStringLiteral("text at %1 pt").arg(box.font_size);
    for (int i = 0; i < box.button_font_sizes.size(); ++i)
        if (box.button_font_sizes[i] != 18)
            faults << QStringLiteral("button %1 at %2 pt").arg(i).arg(box.button_font_sizes[i]);
    if (box.roles != roles) {
        QStringList seen;
        for (QMessageBox::ButtonRole role : box.roles)
            seen << QString::number(role);
        faults << QStringLiteral("roles %1").arg(seen.join(','));
    }
    if (box.has_parent)
        faults << QStringLiteral("has a parent");
    return faults.join(QLatin1String("; "));
}

BoxAnswerer::BoxAnswerer()
{
    connect(&timer, &QTimer::timeout, this, &BoxAnswerer::poll);
    timer.start(5);
}

BoxAnswerer &BoxAnswerer::then(Answer answer, std::function<void()> seen)
{
    answers.append({answer, seen});
    return *this;
}

BoxAnswerer &BoxAnswerer::then(std::function<void(QMessageBox *)> answer,
                               std::function<void()> seen)
{
    return then(Answer([answer](QDialog *box) {
                    if (auto *message = qobject_cast<QMessageBox *>(box)) {
                        answer(message);
                        return;
                    }
                    qWarning("not a message box");
                    box->done(0);
                }),
                seen);
}

BoxAnswerer::Answer BoxAnswerer::click(const QString &button)
{
    return [button](QDialog *box) {
        for (QAbstractButton *b : button_row(box)->buttons()) {
            if (b->text() == button) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        // The box is closed all the same, or its modal loop would go on holding the test.
        qWarning("no button %s", qPrintable(button));
        box->done(0);
    };
}

BoxAnswerer::Answer BoxAnswerer::escape()
{
    return [](QDialog *box) { QTest::keyClick(box, Qt::Key_Escape); };
}

BoxAnswerer::Answer BoxAnswerer::close_box()
{
    return [](QDialog *box) { box->close(); };
}

BoxAnswerer::Answer BoxAnswerer::enter()
{
    return [](QDialog *box) {
        // Looked up when the box is answered: a real Return goes to the widget with the focus, and
        // the box stands in when there is none.
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    };
}

void BoxAnswerer::poll()
{
    // A box not yet visible waits for a later tick; a modal dialog without a text property is left
    // alone.
    auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!box || !box->property("text").isValid() || box->property("answered").toBool()
        || !box->isVisible())
        return;
    // Marks the box itself, since one that stays up after its answer would otherwise be answered
    // and listed again at the next tick.
    box->setProperty("answered", true);
    boxes << seen_box(box);
    if (answers.isEmpty()) {
        ++unexpected;
        box->done(0);
        return;
    }
    auto answer = answers.takeFirst();
    if (answer.second)
        answer.second();
    // Comes last because the answer may close the box, which is not touched afterwards.
    answer.first(box);
}
