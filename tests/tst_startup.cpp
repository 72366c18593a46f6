// Start-up through qMain, each case in a fresh process with its own working
// directory: the style sheet, the identity, the window position, the counts
// that are refused, and the exit code of a confirmed close.

#include "main.h"
#include "support.h"
#include "widget_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <unistd.h>

// In the child: report each box before the window, answer it with its
// first button; then report the window and close it as a user would,
// reporting each box on the way out too.
static void print_box(QMessageBox *box)
{
    QStringList buttons;
    for (QAbstractButton *b : box->buttons())
        buttons << b->text();
    // One line per value: a text's own line breaks are sent as \n.
    printf("box.text=%s\nbox.icon=%d\nbox.buttons=%s\nbox.look=%s\n",
           box->text().replace('\n', QLatin1String("\\n")).toUtf8().constData(), int(box->icon()),
           buttons.join(',').toUtf8().constData(), qPrintable(box_look_faults(seen_box(box))));
    fflush(stdout);
    BoxAnswerer::click(buttons.value(0))(box);
}

// A caption wider than its label is cut off on screen.
static QString clipped_captions(QWidget *window)
{
    QStringList clipped;
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
            clipped << label->objectName();
    return clipped.join(',');
}

// "Да" to the close confirmation, the first button of any other box.
static void print_closing_box(QMessageBox *box)
{
    printf("closing.box=%s\n",
           box->text().replace('\n', QLatin1String("\\n")).toUtf8().constData());
    fflush(stdout);
    QString answer = box->buttons().value(0)->text();
    for (QAbstractButton *b : box->buttons())
        if (b->text() == QStringLiteral("Да"))
            answer = b->text();
    BoxAnswerer::click(answer)(box);
}

// The slots' entries of the alarm table, the clock's left out.
template<class T> static QString joined(const QVector<T> &table)
{
    QStringList out;
    for (int i = 0; i < NUM_CALLS; ++i)
        out << QString::number(table[i]);
    return out.join(',');
}

// The first-run dialog, played from COUNTS_KEYS as a user would type:
// "Tab", "Backtab", "Enter", "Escape", "Close" (the title bar's button), or
// text typed key by key; one step per turn of the event loop, and the steps
// after the dialog closes go to its next showing. Without the variable,
// Escape. Each showing reports where the focus is and what the boxes hold;
// each step what the hint says and whether Save can be pressed.
static QString named_focus()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return QString();
}

// Each showing of the dialog, even one between two turns of the player.
class ShowWatch : public QObject
{
public:
    bool fresh = false;
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show && object->objectName() == QLatin1String("CountsDialog"))
            fresh = true;
        return false;
    }
};
static ShowWatch *show_watch = nullptr;

static void play_counts_dialog()
{
    static QStringList keys = qEnvironmentVariableIsSet("COUNTS_KEYS")
        ? qEnvironmentVariable("COUNTS_KEYS").split(' ', Qt::SkipEmptyParts)
        : QStringList("Escape");
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    // Keys reach the dialog once it is the active window, as for a user.
    const bool visible = dialog && dialog->objectName() == QLatin1String("CountsDialog")
        && dialog->isVisible() && dialog->isActiveWindow();
    if (visible && show_watch->fresh) {
        show_watch->fresh = false;
        const auto *boxes = dialog->findChild<QSpinBox *>("boxes");
        const auto *calls = dialog->findChild<QSpinBox *>("calls");
        printf("counts.focus=%s\ncounts.values=%d,%d\ncounts.range=%d-%d\n",
               qPrintable(named_focus()), boxes->value(), calls->value(), boxes->minimum(),
               boxes->maximum());
    }
    if (!visible || keys.isEmpty())
        return;
    const QString key = keys.takeFirst();
    static const QMap<QString, Qt::Key> named = {{"Tab", Qt::Key_Tab},
                                                 {"Backtab", Qt::Key_Backtab},
                                                 {"Enter", Qt::Key_Return},
                                                 {"Escape", Qt::Key_Escape}};
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
    if (key == QLatin1String("Close"))
        dialog->close();
    else if (named.contains(key))
        QTest::keyClick(focus, named[key],
                        key == QLatin1String("Backtab") ? Qt::ShiftModifier : Qt::NoModifier);
    else
        type_text(focus, key);
    bool save = false;
    for (const QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
        save = save || (b->text() == QStringLiteral("Сохранить") && b->isEnabled());
    printf("counts.key=%s\ncounts.hint=%s\ncounts.save=%d\n", qPrintable(key),
           qPrintable(dialog->findChild<QLabel *>("hint")->text()), save);
    fflush(stdout);
}

static void child_hook()
{
    if (!in_child())
        return;
    show_watch = new ShowWatch;
    qApp->installEventFilter(show_watch);
    auto *player = new QTimer;
    QObject::connect(player, &QTimer::timeout, &play_counts_dialog);
    player->start(10);
    auto *answerer = new BoxAnswerer;
    answerer->then(print_box).then(print_box).then(print_box);
    when_window_shows([answerer](QWidget *w) mutable {
        printf("pos=%d,%d\nvisible=%d\nstyle=%s\nversion=%s\nname=%s\norg=%s\n", w->pos().x(),
               w->pos().y(), w->isVisible(), qApp->styleSheet().toUtf8().toHex().constData(),
               qPrintable(QApplication::applicationVersion()),
               qPrintable(QApplication::applicationName()),
               qPrintable(QApplication::organizationName()));
        printf("clipped=%s\ntimes=%s\nused=%s\n", qPrintable(clipped_captions(w)),
               qPrintable(joined(u_time)), qPrintable(joined(is_used)));
        fflush(stdout);
        // A file left beside settings.cfg stands for an edit made while the
        // window is open.
        if (QFile::exists("settings.cfg.edited")) {
            QFile::remove("settings.cfg");
            QFile::rename("settings.cfg.edited", "settings.cfg");
        }
        // The close confirmation, the transfer result (no device here), and
        // whatever the save has to say.
        delete answerer;
        answerer = new BoxAnswerer;
        for (int i = 0; i < 4; ++i)
            answerer->then(print_closing_box);
        w->close();
    });
}
Q_COREAPP_STARTUP_FUNCTION(child_hook)

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void style_sheet_data();
    void style_sheet();
    void position_data();
    void position();
    void identity_and_exit_code();
    void refused_counts_data();
    void refused_counts();
    void largest_tables_start_data();
    void largest_tables_start();
    void first_start_asks_for_the_counts_data();
    void first_start_asks_for_the_counts();
    void a_failed_save_of_the_counts_keeps_them();
    void missing_counts_are_named_data();
    void missing_counts_are_named();
    void broken_settings_are_kept_aside_data();
    void broken_settings_are_kept_aside();
    void unreadable_settings_are_told_before_the_window();
    void only_regular_files_are_read_data();
    void only_regular_files_are_read();
    void write_box_only_when_the_close_cannot_save_data();
    void write_box_only_when_the_close_cannot_save();
    void schedule_survives_a_restart_data();
    void schedule_survives_a_restart();
    void captions_fit_their_labels();

private:
    struct Run
    {
        int exit_code;
        QMap<QString, QString> out; // the last value of each name
        QByteArray settings_after;
        QStringList box_texts; // every box, in order
        QStringList boxes_before_window;
        QStringList closing_boxes;
        QList<QPair<QString, QString>> lines; // all the child printed
        QStringList all(const char *name) const
        {
            QStringList values;
            for (const auto &line : lines)
                if (line.first == QLatin1String(name))
                    values << line.second;
            return values;
        }
    };
    Run run(const QByteArray &settings, const QByteArray *style, QTemporaryDir *in = nullptr,
            const QStringList &env = {});
};

TestStartup::Run TestStartup::run(const QByteArray &settings, const QByteArray *style,
                                  QTemporaryDir *in, const QStringList &env)
{
    QTemporaryDir own;
    QTemporaryDir &dir = in ? *in : own;
    auto put = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    Run result {-1, {}, {}, {}, {}, {}, {}};
    if (!settings.isNull())
        put("settings.cfg", settings);
    if (style)
        put("style.qss", *style);
    const ProgramRun child = run_program(dir.path(), env);
    result.exit_code = child.exit_code;
    result.out = child.out;
    result.lines = child.lines;
    bool window_shown = false;
    for (const auto &line : child.lines) {
        window_shown = window_shown || line.first == QLatin1String("pos");
        if (line.first == QLatin1String("box.text")) {
            result.box_texts << line.second;
            if (!window_shown)
                result.boxes_before_window << line.second;
        } else if (line.first == QLatin1String("closing.box")) {
            result.closing_boxes << line.second;
        }
    }
    QFile f(dir.filePath("settings.cfg"));
    if (QFileInfo(f).isFile() && f.open(QIODevice::ReadOnly)) // not a FIFO left by a case
        result.settings_after = f.readAll();
    return result;
}

static const QByteArray FOUR_BY_THREE = "[General]\nNUM_BOX=4\nNUM_BOX_CALL=3\n";

void TestStartup::style_sheet_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("applied");
    QTest::newRow("missing") << false << QByteArray() << QString();
    QTest::newRow("empty") << true << QByteArray() << QString();
    QTest::newRow("ascii") << true << QByteArray("QLabel { color: red; }")
                           << "QLabel { color: red; }";
    // UTF-8 "é" is two bytes, so two Latin-1 characters.
    QTest::newRow("utf-8 read as latin-1")
        << true << QByteArray("/* \xc3\xa9 */") << QString::fromUtf8("/* \xc3\x83\xc2\xa9 */");
    QTest::newRow("cut at zero byte")
        << true << QByteArray("QLabel { color: red; }\0QLabel { color: blue; }", 46)
        << "QLabel { color: red; }";
    QTest::newRow("zero byte first") << true << QByteArray("\0QLabel {}", 10) << QString();
    QTest::newRow("utf-8 byte-order mark skipped")
        << true << QByteArray("\xef\xbb\xbfQLabel { color: red; } /* \xc3\xa9 */")
        << QString::fromUtf8("QLabel { color: red; } /* \xc3\x83\xc2\xa9 */");
    QTest::newRow("byte-order mark only") << true << QByteArray("\xef\xbb\xbf") << QString();
    QTest::newRow("byte-order mark later kept")
        << true << QByteArray("QLabel {}\xef\xbb\xbf")
        << QString::fromUtf8("QLabel {}\xc3\xaf\xc2\xbb\xc2\xbf");
    QTest::newRow("half a byte-order mark kept") << true << QByteArray("\xef\xbbQLabel {}")
                                                 << QString::fromUtf8("\xc3\xaf\xc2\xbbQLabel {}");
}

void TestStartup::style_sheet()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, file);
    QFETCH(QString, applied);
    const Run r = run(FOUR_BY_THREE, present ? &file : nullptr);
    QCOMPARE(r.exit_code, 0);
    QCOMPARE(QString::fromUtf8(QByteArray::fromHex(r.out.value("style").toLatin1())), applied);
}

void TestStartup::position_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("pos");
    QTest::newRow("configured") << FOUR_BY_THREE + "[view]\nh_offset=100\nw_offset=50\n"
                                << "100,50";
    QTest::newRow("no keys") << FOUR_BY_THREE << "0,0";
    QTest::newRow("no settings file") << QByteArray() << "0,0";
    QTest::newRow("v_offset means nothing") << FOUR_BY_THREE + "[view]\nh_offset=30\nv_offset=70\n"
                                            << "30,0";
    QTest::newRow("not a number") << FOUR_BY_THREE + "[view]\nh_offset=abc\nw_offset=12\n"
                                  << "0,12";
    QTest::newRow("too large for an int, not wrapped round")
        << FOUR_BY_THREE + "[view]\nh_offset=4294967396\nw_offset=-4294967246\n"
        << "0,0";
    QTest::newRow("partly off, title bar on screen")
        << FOUR_BY_THREE + "[view]\nh_offset=-300\nw_offset=10\n"
        << "-300,10";
    QTest::newRow("above and left of every screen")
        << FOUR_BY_THREE + "[view]\nh_offset=-5000\nw_offset=-5000\n"
        << "0,0";
}

void TestStartup::position()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, pos);
    const Run r = run(settings, nullptr);
    QCOMPARE(r.exit_code, 0);
    QCOMPARE(r.out.value("pos"), pos);
    QCOMPARE(r.out.value("visible"), QStringLiteral("1"));
}

void TestStartup::identity_and_exit_code()
{
    const Run r = run(FOUR_BY_THREE, nullptr);
    QCOMPARE(r.out.value("version"), QStringLiteral("2.5"));
    QCOMPARE(r.out.value("name"), QStringLiteral("Vellomin"));
    QCOMPARE(r.out.value("org"), QStringLiteral("Orvanteq"));
    // Closed with "Да": the save still happens without a device, and qMain returns 0.
    QCOMPARE(r.exit_code, 0);
    QVERIFY(r.settings_after.contains("time12="));
    QVERIFY(!r.settings_after.contains("time13="));
}

void TestStartup::refused_counts_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("negative boxes") << QByteArray("[General]\nNUM_BOX=-1\nNUM_BOX_CALL=3\n");
    QTest::newRow("negative calls") << QByteArray("[General]\nNUM_BOX=2\nNUM_BOX_CALL=-3\n");
    QTest::newRow("both negative") << QByteArray("[General]\nNUM_BOX=-2\nNUM_BOX_CALL=-3\n");
    QTest::newRow("255 slots") << QByteArray("[General]\nNUM_BOX=15\nNUM_BOX_CALL=17\n");
    QTest::newRow("product overflows")
        << QByteArray("[General]\nNUM_BOX=65536\nNUM_BOX_CALL=65536\n");
    // The toolkit's conversion made these 4 and 0 boxes.
    QTest::newRow("2^32 + 4 boxes, not wrapped round")
        << QByteArray("[General]\nNUM_BOX=4294967300\nNUM_BOX_CALL=3\n");
    QTest::newRow("2^40 boxes, not wrapped round")
        << QByteArray("[General]\nNUM_BOX=1099511627776\nNUM_BOX_CALL=3\n");
    QTest::newRow("2^32 + 3 calls")
        << QByteArray("[General]\nNUM_BOX=2\nNUM_BOX_CALL=4294967299\n");
    // Each count on its own: this one used to end in std::bad_alloc.
    QTest::newRow("400000000 boxes without calls")
        << QByteArray("[General]\nNUM_BOX=400000000\nNUM_BOX_CALL=0\n");
    QTest::newRow("255 calls in no box") << QByteArray("[General]\nNUM_BOX=0\nNUM_BOX_CALL=255\n");
    QTest::newRow("letters") << QByteArray("[General]\nNUM_BOX=four\nNUM_BOX_CALL=3\n");
    QTest::newRow("empty value") << QByteArray("[General]\nNUM_BOX=\nNUM_BOX_CALL=3\n");
    QTest::newRow("a list") << QByteArray("[General]\nNUM_BOX=2,2\nNUM_BOX_CALL=3\n");
    QTest::newRow("beyond 64 bits")
        << QByteArray("[General]\nNUM_BOX=18446744073709551620\nNUM_BOX_CALL=3\n");
}

void TestStartup::refused_counts()
{
    QFETCH(QByteArray, settings);
    const Run r = run(settings, nullptr);
    QVERIFY(r.exit_code > 0);
    QCOMPARE(r.out.value("box.icon").toInt(), int(QMessageBox::Warning));
    QCOMPARE(r.out.value("box.buttons"), QStringLiteral("Ok"));
    QCOMPARE(r.out.value("box.look", "(not told)"), QString());
    const QString text = r.out.value("box.text");
    QCOMPARE(r.box_texts.size(), 1);
    for (const char *word : {"settings.cfg", "NUM_BOX", "NUM_BOX_CALL", "254"})
        QVERIFY2(text.contains(QLatin1String(word)), qPrintable(text));
    QVERIFY(!r.out.contains("pos"));
    QCOMPARE(r.settings_after, settings);
}

void TestStartup::largest_tables_start_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("254 slots") << QByteArray("[General]\nNUM_BOX=2\nNUM_BOX_CALL=127\n");
    QTest::newRow("254 boxes without calls")
        << QByteArray("[General]\nNUM_BOX=254\nNUM_BOX_CALL=0\n");
    QTest::newRow("1 box of 254 calls") << QByteArray("[General]\nNUM_BOX=1\nNUM_BOX_CALL=254\n");
}

void TestStartup::largest_tables_start()
{
    QFETCH(QByteArray, settings);
    const Run r = run(settings, nullptr);
    QCOMPARE(r.out.value("visible"), QStringLiteral("1"));
    QCOMPARE(r.exit_code, 0);
    QCOMPARE(r.box_texts, QStringList());
}

void TestStartup::first_start_asks_for_the_counts_data()
{
    QTest::addColumn<QByteArray>("settings"); // null: no file at all
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("counts"); // "NUM_BOX,NUM_BOX_CALL" saved; empty: none
    QTest::addColumn<QString>("hint"); // what the dialog said last
    const QByteArray view = "[view]\nh_offset=100\nw_offset=50\n";
    QTest::newRow("no file: type, Tab, type, Enter") << QByteArray() << "4 Tab 3 Enter"
                                                     << "4,3"
                                                     << "Всего сигналов: 12 (можно до 254).";
    QTest::newRow("a file with other keys keeps them; 254 slots")
        << view << "2 Tab 127 Enter"
        << "2,127"
        << "Всего сигналов: 254 (можно до 254).";
    QTest::newRow("Shift+Tab back, retyped over") << QByteArray() << "9 Tab 3 Backtab 4 Enter"
                                                  << "4,3"
                                                  << "Всего сигналов: 12 (можно до 254).";
    QTest::newRow("Escape") << QByteArray() << "4 Tab 3 Escape" << QString()
                            << "Всего сигналов: 12 (можно до 254).";
    QTest::newRow("closed") << view << "Close" << QString()
                            << "Введите оба числа, каждое от 1 до 254.";
    QTest::newRow("more than 254 slots: Enter refused")
        << QByteArray() << "20 Tab 20 Enter Escape" << QString()
        << "20 × 20 = 400 сигналов, а устройство хранит не больше 254. Уменьшите одно из чисел.";
    QTest::newRow("one count only: Enter refused") << QByteArray() << "5 Enter Escape" << QString()
                                                   << "Введите оба числа, каждое от 1 до 254.";
    QTest::newRow("nothing typed: Enter refused")
        << QByteArray() << "Enter Escape" << QString() << "Введите оба числа, каждое от 1 до 254.";
}

// The dialog comes up with the focus on the boxes and nothing filled in;
// accepted, the counts are in settings.cfg before the window opens with
// them; otherwise the file is as it was and the warning comes as before.
void TestStartup::first_start_asks_for_the_counts()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, keys);
    QFETCH(QString, counts);
    QFETCH(QString, hint);
    const Run r = run(settings, nullptr, nullptr, {"COUNTS_KEYS=" + keys});
    QCOMPARE(r.exit_code, 0);
    QCOMPARE(r.all("counts.focus"), QStringList("boxes"));
    QCOMPARE(r.out.value("counts.values"), QStringLiteral("0,0"));
    QCOMPARE(r.out.value("counts.range"), QStringLiteral("0-254"));
    QCOMPARE(r.all("counts.key"), keys.split(' '));
    QCOMPARE(r.out.value("counts.hint"), hint);
    QCOMPARE(r.out.value("visible"), QStringLiteral("1"));
    if (counts.isEmpty()) {
        QCOMPARE(r.settings_after, settings);
        QVERIFY2(r.boxes_before_window.filter("NUM_BOX_CALL (").size() == 1,
                 qPrintable(r.boxes_before_window.join('|')));
        QCOMPARE(r.out.value("times"), QString());
        return;
    }
    QCOMPARE(r.boxes_before_window, QStringList());
    const QStringList n = counts.split(',');
    for (const QString &line : {"NUM_BOX=" + n[0], "NUM_BOX_CALL=" + n[1]})
        QVERIFY2(r.settings_after.contains(line.toLatin1() + '\n'), r.settings_after.constData());
    QCOMPARE(r.out.value("times").split(',').size(), n[0].toInt() * n[1].toInt());
    if (!settings.isNull()) {
        QVERIFY(r.settings_after.contains("h_offset=100"));
        QCOMPARE(r.out.value("pos"), QStringLiteral("100,50"));
    }
}

// The file cannot be saved: the box says so, the dialog comes back with
// what was typed, and Escape then leaves the file as it was.
void TestStartup::a_failed_save_of_the_counts_keeps_them()
{
    QTemporaryDir dir;
    // Not even root can put the copy of the old file over a folder.
    QVERIFY(QDir(dir.path()).mkpath("settings.cfg.bak/in"));
    const QByteArray view = "[view]\nh_offset=5\n";
    const Run r = run(view, nullptr, &dir, {"COUNTS_KEYS=4 Tab 3 Enter Escape"});
    QCOMPARE(r.exit_code, 0);
    QCOMPARE(r.all("counts.values"), QStringList({"0,0", "4,3"}));
    QCOMPARE(r.boxes_before_window.size(), 2);
    QVERIFY2(r.boxes_before_window[0].startsWith("Ошибка записи настроек\\n"
                                                 + QDir::toNativeSeparators(dir.path())),
             qPrintable(r.boxes_before_window[0]));
    QVERIFY2(r.boxes_before_window[1].contains("нет ни NUM_BOX, ни NUM_BOX_CALL"),
             qPrintable(r.boxes_before_window[1]));
    QCOMPARE(r.settings_after, view);
}

void TestStartup::missing_counts_are_named_data()
{
    QTest::addColumn<QByteArray>("settings"); // null: no file at all
    QTest::addColumn<bool>("dangling_link"); // settings.cfg points at nothing
    QTest::addColumn<QString>("says");
    QTest::addColumn<bool>("asks"); // neither count: the dialog first, then Escape
    QTest::newRow("no settings.cfg") << QByteArray() << false << "не найден" << true;
    QTest::newRow("dangling symlink") << QByteArray() << true << "не найден" << true;
    QTest::newRow("a file without the keys")
        << QByteArray("[view]\nh_offset=5\n") << false << "нет ни NUM_BOX, ни NUM_BOX_CALL" << true;
    QTest::newRow("binary garbage") << QByteArray::fromHex("7f454c46020101000000fffe9c0a01")
                                    << false << "нет ни NUM_BOX, ни NUM_BOX_CALL" << true;
    QTest::newRow("NUM_BOX only") << QByteArray("[General]\nNUM_BOX=4\n") << false
                                  << "нет NUM_BOX_CALL" << false;
    QTest::newRow("NUM_BOX_CALL only")
        << QByteArray("[General]\nNUM_BOX_CALL=3\n") << false << "нет NUM_BOX." << false;
}

// The window still opens, as it always did, but only after a box that says
// where settings.cfg was looked for and which keys it needs.
void TestStartup::missing_counts_are_named()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, dangling_link);
    QFETCH(QString, says);
    QFETCH(bool, asks);
    QTemporaryDir dir;
    if (dangling_link)
        QVERIFY(QFile::link(dir.filePath("gone.cfg"), dir.filePath("settings.cfg")));
    const Run r = run(settings, nullptr, &dir);
    QCOMPARE(r.exit_code, 0);
    QCOMPARE(r.out.contains("counts.focus"), asks);
    QCOMPARE(r.out.value("visible"), QStringLiteral("1"));
    const QString text = r.box_texts.filter("NUM_BOX_CALL").value(0);
    QVERIFY2(text.contains(QDir::toNativeSeparators(dir.path()) + "\\n"),
             qPrintable(r.box_texts.join(" | ")));
    QVERIFY2(text.contains(says), qPrintable(text));
    for (const char *word : {"settings.cfg", "NUM_BOX (", "NUM_BOX_CALL ("})
        QVERIFY2(text.contains(QLatin1String(word)), qPrintable(text));
    QCOMPARE(r.out.value("box.icon").toInt(), int(QMessageBox::Warning));
}

void TestStartup::broken_settings_are_kept_aside_data()
{
    QTest::addColumn<QByteArray>("broken");
    QTest::addColumn<QByteArray>("earlier_copy"); // null: none
    QTest::addColumn<QString>("says");
    QTest::addColumn<QByteArray>("saved"); // what the save after it keeps
    // A section header left open: the INI reader calls it a format error
    // and reads the section's name to the line's end.
    const QByteArray open_section
        = FOUR_BY_THREE + "[names]\nname1=Kept\n[view\nh_offset=5\nw_offset=7\n";
    const QString open_says = QStringLiteral(
        "(строка 6 «[view»: в ней нет закрывающей скобки «]»). Его копия сохранена как "
        "settings.cfg.bak.");
    const QByteArray view = "[view]\nh_offset=5\nw_offset=7\n";
    QTest::newRow("first break") << open_section << QByteArray() << open_says << view;
    QTest::newRow("a copy from an earlier break is replaced")
        << open_section << QByteArray(FOUR_BY_THREE + "[names]\nname1=Older\n") << open_says
        << view;
    QTest::newRow("a line without =, after CR line ends")
        << QByteArray("[General]\rNUM_BOX=4\rNUM_BOX_CALL=3\r[names]\rAspirin\r") << QByteArray()
        << QStringLiteral("(строка 5 «Aspirin»: в ней нет знака «=»)") << FOUR_BY_THREE;
    QTest::newRow("a byte of no encoding in a UTF-8 name")
        << FOUR_BY_THREE + "[names]\nname1=" + QString::fromUtf8("Аспирин").toUtf8() + "\xFF\n"
        << QByteArray()
        << QStringLiteral("(строка 5 «name1=Аспирин\uFFFD»: байты, которые не удалось "
                          "прочитать, показаны знаком «\uFFFD»)")
        << QByteArray("name1=\\x410\\x441\\x43f\\x438\\x440\\x438\\x43d\\xfffd\n");
}

// Told once, before the window, naming the line; the copy keeps the file
// as it was before the save that rewrites it.
void TestStartup::broken_settings_are_kept_aside()
{
    QFETCH(QByteArray, broken);
    QFETCH(QByteArray, earlier_copy);
    QFETCH(QString, says);
    QFETCH(QByteArray, saved);
    QTemporaryDir dir;
    if (!earlier_copy.isNull()) {
        QFile older(dir.filePath("settings.cfg.bak"));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write(earlier_copy);
    }
    const Run r = run(broken, nullptr, &dir);
    QCOMPARE(r.exit_code, 0);
    QCOMPARE(r.boxes_before_window.size(), 1);
    QVERIFY2(r.boxes_before_window[0].startsWith("Часть файла settings.cfg не удалось прочитать")
                 && r.boxes_before_window[0].contains(says),
             qPrintable(r.boxes_before_window[0]));
    QCOMPARE(r.box_texts.filter("settings.cfg.bak").size(), 1);
    QCOMPARE(r.out.value("box.icon").toInt(), int(QMessageBox::Warning));
    QCOMPARE(r.out.value("visible"), QStringLiteral("1"));
    QFile backup(dir.filePath("settings.cfg.bak"));
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), broken);
    // The file was malformed when read; writing it back went well.
    QVERIFY2(r.closing_boxes.filter("Ошибка записи настроек").isEmpty(),
             qPrintable(r.closing_boxes.join('|')));
    QVERIFY(r.settings_after.contains("time12="));
    QVERIFY2(r.settings_after.contains(saved), r.settings_after.constData());
}

// A file without read permission.
void TestStartup::unreadable_settings_are_told_before_the_window()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.cfg");
    if (geteuid() == 0)
        QSKIP("root reads files whatever their mode");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(FOUR_BY_THREE);
    f.close();
    QVERIFY(f.setPermissions(QFileDevice::WriteOwner));
    const Run r = run(QByteArray(), nullptr, &dir);
    QVERIFY2(!r.boxes_before_window.isEmpty(), "no box before the window");
    QCOMPARE(r.boxes_before_window[0],
             QString("Файл settings.cfg в папке %1 не удаётся прочитать: нет прав доступа.")
                 .arg(QDir::toNativeSeparators(dir.path())));
    QCOMPARE(r.out.value("box.buttons"), QStringLiteral("Ok"));
    // Saving the counts would replace a file that could not be read.
    QVERIFY(!r.out.contains("counts.focus"));
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

void TestStartup::only_regular_files_are_read_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // folder, fifo or device
    QTest::addColumn<QString>("says");
    const QString folder = "это папка, а не файл";
    const QString other = "это не обычный файл, а канал или устройство";
    QTest::newRow("settings.cfg is a folder") << "settings.cfg"
                                              << "folder" << folder;
    QTest::newRow("settings.cfg is a FIFO") << "settings.cfg"
                                            << "fifo" << other;
    QTest::newRow("settings.cfg links to a device") << "settings.cfg"
                                                    << "device" << other;
    QTest::newRow("style.qss is a folder") << "style.qss"
                                           << "folder" << folder;
    QTest::newRow("style.qss is a FIFO") << "style.qss"
                                         << "fifo" << other;
}

// One box that says what is wrong, and no window; a FIFO must not block
// the start (the run is killed after 30 s) nor a device never end it.
void TestStartup::only_regular_files_are_read()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (kind == "fifo")
        QCOMPARE(QProcess::execute("mkfifo", {path}), 0);
    else
        QVERIFY(QFile::link("/dev/zero", path));
    if (name != "settings.cfg") {
        QFile f(dir.filePath("settings.cfg"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(FOUR_BY_THREE);
    }
    const Run r = run(QByteArray(), nullptr, &dir);
    QCOMPARE(r.exit_code, 1);
    QCOMPARE(r.box_texts,
             QStringList(QString("Файл %1 в папке %2 не удаётся прочитать: %3.")
                             .arg(name, QDir::toNativeSeparators(dir.path()), says)));
    QCOMPARE(r.out.value("box.icon").toInt(), int(QMessageBox::Warning));
    QVERIFY(!r.out.contains("pos"));
    QVERIFY(!QFileInfo::exists(dir.filePath("settings.cfg.bak")));
}

void TestStartup::write_box_only_when_the_close_cannot_save_data()
{
    QTest::addColumn<bool>("read_only");
    QTest::addColumn<QByteArray>("edited"); // put in place while the window is open
    QTest::addColumn<bool>("fails");
    QTest::newRow("read-only file") << true << QByteArray() << true;
    // Malformed when the save reads it again; writing it goes well.
    QTest::newRow("edited into a malformed file while open")
        << false << QByteArray(FOUR_BY_THREE + "[names\nname1=Typo\n") << false;
}

void TestStartup::write_box_only_when_the_close_cannot_save()
{
    QFETCH(bool, read_only);
    QFETCH(QByteArray, edited);
    QFETCH(bool, fails);
    if (read_only && geteuid() == 0)
        QSKIP("root writes files whatever their mode");
    QTemporaryDir dir;
    auto put = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put("settings.cfg", FOUR_BY_THREE);
    if (!edited.isNull())
        put("settings.cfg.edited", edited);
    if (read_only)
        QVERIFY(QFile::setPermissions(dir.filePath("settings.cfg"), QFileDevice::ReadOwner));
    const Run r = run(QByteArray(), nullptr, &dir);
    QCOMPARE(r.exit_code, 0);
    QVERIFY(r.boxes_before_window.isEmpty());
    QVERIFY2(r.closing_boxes.filter("Ошибка записи настроек").size() == (fails ? 1 : 0),
             qPrintable(r.closing_boxes.join('|')));
    if (fails) {
        QCOMPARE(r.settings_after, FOUR_BY_THREE);
        // Told before any copy is made, and in the user's words.
        QVERIFY(!QFileInfo::exists(dir.filePath("settings.cfg.bak")));
        QVERIFY2(r.closing_boxes.filter("файл только для чтения").size() == 1,
                 qPrintable(r.closing_boxes.join('|')));
    } else
        QVERIFY(r.settings_after.contains("time12="));
}

// Written by one run, read by the next, as after a restart; times with
// the top bit set are the years from 2038 on.
void TestStartup::schedule_survives_a_restart_data()
{
    QTest::addColumn<QString>("times");
    QTest::addColumn<QString>("used");
    QTest::newRow("just past 2^31, enabled") << "2147483700,2147483700"
                                             << "1,0";
    QTest::newRow("near the end of 32-bit time") << "4294967280,4000000020"
                                                 << "1,1";
    QTest::newRow("before 2038") << "2000000040,2100000000"
                                 << "0,1";
}

void TestStartup::schedule_survives_a_restart()
{
    QFETCH(QString, times);
    QFETCH(QString, used);
    const QStringList t = times.split(','), u = used.split(',');
    const QByteArray settings = QString("[General]\nNUM_BOX=1\nNUM_BOX_CALL=2\n"
                                        "[times]\ntime1=%1\ntime2=%2\n[used]\nuse1=%3\nuse2=%4\n")
                                    .arg(t[0], t[1], u[0], u[1])
                                    .toLatin1();
    const Run first = run(settings, nullptr);
    QCOMPARE(first.out.value("times"), times);
    QCOMPARE(first.out.value("used"), used);
    const Run second = run(first.settings_after, nullptr);
    QCOMPARE(second.out.value("times"), times);
    QCOMPARE(second.out.value("used"), used);
}

// The form's geometry is fixed; the font start-up chooses must let the
// captions fit (plain DejaVu Sans cuts off the first three).
void TestStartup::captions_fit_their_labels()
{
    const Run r = run(FOUR_BY_THREE, nullptr);
    QVERIFY(r.out.contains("clipped"));
    const QStringList clipped = r.out.value("clipped").split(',', Qt::SkipEmptyParts);
    for (const char *label : {"label", "label_2", "label_3", "label_4"})
        QVERIFY2(!clipped.contains(label), qPrintable(clipped.join(',')));
}

VELLOMIN_TEST_MAIN_WITH_CHILD(TestStartup)

#include "tst_startup.moc"
