// The window as it opens on a desktop: at 100, 125, 150 and 200 % display
// scaling, with and without the sample style sheet, every caption, every
// time the editor can show and every selector item fits where it is drawn;
// and the time editor reads the same under every locale. Each case starts
// the program in a fresh process, since the scale is fixed when the
// application object starts; QT_FONT_DPI stands in for the desktop's
// setting (Xft.dpi on X11) on the offscreen platform.

#include "day_dialog.h"
#include "language.h"
#include "main.h"
#include "schedule_window.h"
#include "support.h"
#include "widget.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include <cstdio>

namespace {

// What one text needs and what its widget gives it, in pixels.
struct Fit
{
    QString what;
    int need;
    int room;
};

// The line a line edit lays its text out in; the cursor after the last
// character must stay inside it too, or typing scrolls the text.
int text_room(const QLineEdit *edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->contentsRect();
    opt.lineWidth = edit->hasFrame()
        ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit)
        : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    const QMargins margins = edit->textMargins();
    const int edit_margin = 2; // the line edit's own, on each side
    return r.width() - margins.left() - margins.right() - 2 * edit_margin - 1;
}

// The field a closed combo box draws its current item in, less the pixel
// the label keeps from either edge.
int item_room(const QComboBox *combo, const QString &item)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.currentText = item;
    opt.subControls = QStyle::SC_All;
    return combo->style()
               ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo)
               .width()
        - 2;
}

// A label's text, centred upright as the label draws it, inside the label's
// contents: across as laid out, and up and down as inked.
QList<Fit> label_fits(const QLabel *label)
{
    const QFontMetrics fm(label->font(), label);
    const QRect room = label->contentsRect();
    const QRect ink = fm.tightBoundingRect(label->text());
    const int baseline = room.top() + (room.height() - fm.height()) / 2 + fm.ascent();
    const QString what = label->objectName() + QLatin1Char(' ') + label->text();
    return {{what + QStringLiteral(" across"), fm.horizontalAdvance(label->text()), room.width()},
            {what + QStringLiteral(" above"), room.top() - (baseline + ink.top()), 0},
            {what + QStringLiteral(" below"), baseline + ink.bottom() - room.bottom(), 0}};
}

QList<Fit> time_fits(QTimeEdit *edit)
{
    const auto *line = edit->findChild<QLineEdit *>();
    const QFontMetrics fm(line->font(), line);
    QList<Fit> fits;
    for (int minute = 0; minute < 24 * 60; ++minute) {
        edit->setTime(QTime(minute / 60, minute % 60));
        fits.append({edit->objectName() + QLatin1Char(' ') + edit->text(),
                     fm.horizontalAdvance(edit->text()), text_room(line)});
    }
    return fits;
}

// Every item a selector can hold: the device link carries at most 254 slots.
QList<Fit> item_fits(const QComboBox *combo)
{
    const QFontMetrics fm(combo->font(), combo);
    QList<Fit> fits;
    for (int n = 1; n <= 254; ++n) {
        const QString item = QString::number(n);
        fits.append({combo->objectName() + QLatin1Char(' ') + item, fm.horizontalAdvance(item),
                     item_room(combo, item)});
    }
    return fits;
}

// Every text of the N-a-day dialog with its longest refusal: the labels'
// lines, the radio buttons' captions and the refusal's wrapped lines.
QStringList day_dialog_clipped(DayDialog *dialog)
{
    QList<Fit> fits;
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        if (!label->isVisible())
            continue;
        if (label->wordWrap()) {
            const QString what = label->objectName() + QLatin1Char(' ') + label->text();
            const QRect room = label->contentsRect();
            fits.append({what + QStringLiteral(" lines"), label->heightForWidth(room.width()),
                         room.height()});
        } else {
            fits += label_fits(label);
        }
    }
    for (const QRadioButton *radio : dialog->findChildren<QRadioButton *>())
        fits.append({radio->objectName() + QLatin1Char(' ') + radio->text(),
                     radio->sizeHint().width(), radio->width()});
    QStringList clipped;
    for (const Fit &fit : fits)
        if (fit.need > fit.room)
            clipped << QStringLiteral("%1 (%2 > %3)").arg(fit.what).arg(fit.need).arg(fit.room);
    printf("day_shown=%d\nday_measured=%d\n",
           int(dialog->findChild<QLabel *>("problem")->isVisible()), int(fits.size()));
    return clipped;
}

// Every 12 hours three times, refused with the longest reason the dialog
// gives, from the schedule window's Ctrl+N as a user opens it.
void report_day_dialog(QWidget *w)
{
    // Not by F2, which waits for the main window to be the active one.
    show_schedule_window(w);
    auto *schedule = w->findChild<ScheduleWindow *>();
    if (!schedule || !show_active(schedule)) {
        printf("day_shown=no schedule window\n");
        return;
    }
    // Polled: under the sanitizers the dialog takes a while to come up.
    auto *poll = new QTimer(schedule);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        auto *dialog = qobject_cast<DayDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        dialog->findChild<QSpinBox *>("count")->setValue(3);
        dialog->findChild<QRadioButton *>("every")->setChecked(true);
        dialog->findChild<QSpinBox *>("hours")->setValue(12);
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->isDefault())
                button->click();
        QApplication::processEvents();
        printf("day_clipped=%s\n", day_dialog_clipped(dialog).join("; ").toUtf8().constData());
        fflush(stdout);
        dialog->reject();
    });
    poll->start(10);
    QTest::keyClick(schedule->findChild<QTableView *>(), Qt::Key_N, Qt::ControlModifier);
    schedule->close();
    show_active(w);
}

// A text that wraps: its lines in the label's height, and its longest word
// across, which no wrap can break.
QList<Fit> wrapped_fits(const QLabel *label)
{
    const QFontMetrics fm(label->font(), label);
    const QRect room = label->contentsRect();
    const QString what = label->objectName() + QLatin1Char(' ') + label->text();
    int widest = 0;
    for (const QString &word : label->text().split(QRegularExpression(QStringLiteral("\\s+"))))
        widest = qMax(widest, fm.horizontalAdvance(word));
    return {
        {what + QStringLiteral(" lines"), label->heightForWidth(label->width()), label->height()},
        {what + QStringLiteral(" widest word"), widest, room.width()},
        {what + QStringLiteral(" in sight"),
         label->visibleRegion() == QRegion(label->rect()) ? 0 : 1, 0}};
}

// The schedule window with its warnings and the longest refusal on its
// status line: every text in its place, every row in sight, the window
// on its screen.
QList<Fit> schedule_fits(QWidget *window)
{
    QList<Fit> fits;
    for (const QLabel *label : window->findChildren<QLabel *>())
        fits += wrapped_fits(label);
    for (const QPushButton *button : window->findChildren<QPushButton *>())
        fits.append({QStringLiteral("button ") + button->text(), button->sizeHint().width(),
                     button->width()});
    auto *table = window->findChild<QTableView *>(QStringLiteral("table"));
    const QAbstractItemView *view = table;
    const QHeaderView *header = table->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
        const QString what = QStringLiteral("column %1").arg(c);
        fits.append({what + QStringLiteral(" heading"), header->sectionSizeHint(c),
                     header->sectionSize(c)});
        fits.append(
            {what + QStringLiteral(" cells"), view->sizeHintForColumn(c), table->columnWidth(c)});
    }
    for (int r = 0; r < table->model()->rowCount(); ++r)
        fits.append(
            {QStringLiteral("row %1").arg(r), view->sizeHintForRow(r), table->rowHeight(r)});
    fits.append({QStringLiteral("rows scrolled"), table->verticalScrollBar()->maximum(), 0});
    const QRect screen = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    fits.append({QStringLiteral("window's width"), frame.width(), screen.width()});
    fits.append({QStringLiteral("window's bottom"), frame.bottom(), screen.bottom()});
    return fits;
}

// In the child: the schedule window (F2) with four warnings, a time typed
// that is refused and a save tried with it, which shows the longest line.
void report_schedule(QWidget *w)
{
    show_schedule_window(w);
    auto *window = w->findChild<ScheduleWindow *>();
    QApplication::setActiveWindow(window);
    printf("schedule_active=%d\n", int(QTest::qWaitForWindowActive(window)));
    auto *table = window->findChild<QTableView *>(QStringLiteral("table"));
    table->setCurrentIndex(table->model()->index(3, 2));
    table->setFocus();
    // As wide as a call's cell takes.
    for (int i = 0; i < 16; ++i)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                            QStringLiteral("Ж"), Qt::NoModifier);
    window->save_file();
    QTest::qWait(100);
    const auto *warnings = window->findChild<QLabel *>(QStringLiteral("warnings"));
    printf("warnings=%d\n", int(warnings->text().count(QStringLiteral("\n• "))));
    printf("status=%s\n",
           window->findChild<QLabel *>(QStringLiteral("status"))->text().toUtf8().constData());
    QStringList clipped;
    for (const Fit &fit : schedule_fits(window))
        if (fit.need > fit.room)
            clipped << QStringLiteral("%1 (%2 > %3)").arg(fit.what).arg(fit.need).arg(fit.room);
    printf("clipped=%s\n", clipped.join("; ").toUtf8().constData());
    fflush(stdout);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    window->close();
}

// In the child: how large the window is drawn, what the time editor shows
// for 20:05, and every text that does not fit; then the window is closed as
// a user would, saying "Да" and "Ok" to the save.
void report(QWidget *w)
{
    if (qEnvironmentVariableIsSet("VELLOMIN_SCHEDULE_REPORT"))
        report_schedule(w);
    const QPixmap drawn = w->grab();
    printf("drawn=%dx%d\n", drawn.width(), drawn.height());

    auto *edit = w->findChild<QTimeEdit *>(QStringLiteral("timeEdit1"));
    edit->setTime(QTime(20, 5));
    printf("time=%s\n", edit->text().toUtf8().constData());

    QList<Fit> fits;
    auto *state = w->findChild<QLabel *>(QStringLiteral("device_state"));
    for (const QLabel *label : w->findChildren<QLabel *>()) {
        if (label != state)
            fits += label_fits(label);
    }
    // The state line, with each text it can show.
    const QString shown = state->text();
    const QStringList lines = Widget::state_line_samples();
    for (const QString &line : lines) {
        state->setText(line);
        fits += label_fits(state);
    }
    state->setText(shown);
    printf("state_lines=%d\n", int(lines.size()));
    for (const QComboBox *combo : w->findChildren<QComboBox *>())
        fits += item_fits(combo);
    fits += time_fits(edit);
    QStringList clipped;
    for (const Fit &fit : fits)
        if (fit.need > fit.room)
            clipped << QStringLiteral("%1 (%2 > %3)").arg(fit.what).arg(fit.need).arg(fit.room);
    printf("measured=%d\nclipped=%s\n", int(fits.size()), clipped.join("; ").toUtf8().constData());
    fflush(stdout);

    printf("language=%s\n", running_language().toUtf8().constData());
    fflush(stdout);
    if (qEnvironmentVariableIsSet("VELLOMIN_DAY_DIALOG"))
        report_day_dialog(w);
    const bool english = running_language() == QLatin1String("en");
    auto *answerer = new BoxAnswerer;
    answerer->then(BoxAnswerer::click(english ? QStringLiteral("Yes") : QStringLiteral("Да")))
        .then(BoxAnswerer::click(english ? QStringLiteral("OK") : QStringLiteral("Ok")));
    w->close();
}

void child_hook()
{
    if (in_child())
        when_window_shows(report);
}

} // namespace
Q_COREAPP_STARTUP_FUNCTION(child_hook)

class TestDisplay : public QObject
{
    Q_OBJECT

private slots:
    void nothing_clipped_data();
    void nothing_clipped();
    void day_dialog_refusal_fits_data();
    void day_dialog_refusal_fits();
    void time_reads_the_same_everywhere_data();
    void time_reads_the_same_everywhere();
    void schedule_window_shows_every_text_data();
    void schedule_window_shows_every_text();

private:
    ProgramRun start(bool style_sheet, const QStringList &env, bool english = false,
                     const QByteArray &schedule = {});
};

ProgramRun TestDisplay::start(bool style_sheet, const QStringList &env, bool english,
                              const QByteArray &schedule)
{
    QTemporaryDir dir;
    QFile settings(dir.filePath("settings.cfg"));
    if (!settings.open(QIODevice::WriteOnly))
        return {};
    settings.write("[General]\nNUM_BOX=4\nNUM_BOX_CALL=3\n");
    if (english)
        settings.write("[view]\nlanguage=en\n");
    settings.write(schedule);
    settings.close();
    if (style_sheet
        && !QFile::copy(QStringLiteral(VELLOMIN_SAMPLES "/style.qss"), dir.filePath("style.qss")))
        return {};
    return run_program(dir.path(), env);
}

void TestDisplay::nothing_clipped_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("style_sheet");
    QTest::addColumn<QSize>("drawn");
    QTest::addColumn<bool>("english");
    QTest::newRow("100 %") << 96 << false << QSize(612, 164) << false;
    QTest::newRow("100 %, sample sheet") << 96 << true << QSize(612, 164) << false;
    QTest::newRow("125 %") << 120 << false << QSize(765, 205) << false;
    QTest::newRow("125 %, sample sheet") << 120 << true << QSize(765, 205) << false;
    QTest::newRow("150 %") << 144 << false << QSize(918, 246) << false;
    QTest::newRow("150 %, sample sheet") << 144 << true << QSize(918, 246) << false;
    QTest::newRow("200 %") << 192 << false << QSize(1224, 328) << false;
    QTest::newRow("200 %, sample sheet") << 192 << true << QSize(1224, 328) << false;
    // English labels are other lengths than the Russian ones they replace.
    QTest::newRow("English, 100 %") << 96 << false << QSize(612, 164) << true;
    QTest::newRow("English, 100 %, sample sheet") << 96 << true << QSize(612, 164) << true;
    QTest::newRow("English, 200 %, sample sheet") << 192 << true << QSize(1224, 328) << true;
}

void TestDisplay::nothing_clipped()
{
    QFETCH(int, dpi);
    QFETCH(bool, style_sheet);
    QFETCH(QSize, drawn);
    QFETCH(bool, english);
    const ProgramRun run = start(style_sheet, {QStringLiteral("QT_FONT_DPI=%1").arg(dpi)}, english);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.out.value("language"), english ? QStringLiteral("en") : QStringLiteral("ru"));
    QCOMPARE(run.out.value("drawn"),
             QStringLiteral("%1x%2").arg(drawn.width()).arg(drawn.height()));
    // 4 labels and the state line's texts of 3 measures, 2 selectors of 254
    // items, 1440 times.
    const int state_lines = run.out.value("state_lines").toInt();
    QVERIFY(state_lines >= 10);
    QCOMPARE(run.out.value("measured").toInt(), (4 + state_lines) * 3 + 2 * 254 + 1440);
    QCOMPARE(run.out.value("clipped"), QString());
}

void TestDisplay::day_dialog_refusal_fits_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("style_sheet");
    QTest::addColumn<bool>("english");
    for (const int dpi : {96, 120, 144})
        for (const bool sheet : {false, true})
            QTest::addRow("%d dpi%s", dpi, sheet ? ", sample sheet" : "") << dpi << sheet << false;
    QTest::newRow("English, 96 dpi, sample sheet") << 96 << true << true;
    QTest::newRow("English, 144 dpi") << 144 << false << true;
}

// The reason shows whole, on as many lines as it takes.
void TestDisplay::day_dialog_refusal_fits()
{
    QFETCH(int, dpi);
    QFETCH(bool, style_sheet);
    QFETCH(bool, english);
    const ProgramRun run = start(
        style_sheet, {QStringLiteral("QT_FONT_DPI=%1").arg(dpi), "VELLOMIN_DAY_DIALOG=1"}, english);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.out.value("day_shown"), QStringLiteral("1"));
    // The refusal, the count's and the first time's labels, two radio buttons.
    QCOMPARE(run.out.value("day_measured").toInt(), 1 + 2 * 3 + 2);
    QVERIFY(run.out.contains("day_clipped"));
    QCOMPARE(run.out.value("day_clipped"), QString());
}

void TestDisplay::time_reads_the_same_everywhere_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("Russian") << "ru_RU.UTF-8";
    QTest::newRow("American English") << "en_US.UTF-8";
    QTest::newRow("C") << "C.UTF-8";
}

void TestDisplay::time_reads_the_same_everywhere()
{
    QFETCH(QString, lang);
    const ProgramRun run = start(false, {"LANG=" + lang, "LC_ALL=", "LC_TIME="});
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.out.value("time"), QStringLiteral("20:05"));
}

void TestDisplay::schedule_window_shows_every_text_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("style_sheet");
    for (int dpi : {96, 120, 144}) {
        const QString scale = QStringLiteral("%1 %").arg(dpi * 100 / 96);
        QTest::newRow(qPrintable(scale)) << dpi << false;
        QTest::newRow(qPrintable(scale + ", sample sheet")) << dpi << true;
    }
}

// On a desktop's screen (the offscreen one is 800x600): box 1 named with no
// call on, box 2's two calls on at one time with no name, box 3 like box 1.
void TestDisplay::schedule_window_shows_every_text()
{
    QFETCH(int, dpi);
    QFETCH(bool, style_sheet);
    const QByteArray at = QByteArray::number(tomorrow_at(8, 0));
    const ProgramRun run = start(style_sheet,
                                 {QStringLiteral("QT_FONT_DPI=%1").arg(dpi),
                                  QStringLiteral("QT_QPA_PLATFORM=vnc:size=1920x1080:port=0"),
                                  QStringLiteral("VELLOMIN_SCHEDULE_REPORT=1")},
                                 false,
                                 "[names]\nname1=Aspirin\nname3=Iodomarin\n[times]\ntime4=" + at
                                     + "\ntime5=" + at + "\n[used]\nuse4=1\nuse5=1\n");
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.out.value("warnings"), QStringLiteral("4"));
    QVERIFY2(run.out.value("status").startsWith(QStringLiteral("settings.cfg не сохранён: «ЖЖЖ")),
             qPrintable(run.out.value("status")));
    // The first "clipped" line is the schedule window's, the last the main window's.
    QStringList clipped;
    for (const auto &line : run.lines)
        if (line.first == QLatin1String("clipped"))
            clipped << line.second;
    QCOMPARE(clipped.size(), 2);
    QCOMPARE(clipped[0], QString());
}

VELLOMIN_TEST_MAIN_WITH_CHILD(TestDisplay)

#include "tst_display.moc"
