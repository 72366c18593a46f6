// The language of a run: picked from the system's languages and the choice
// in settings.cfg, and the translations it installs, the program's own and
// Qt's.

#include "counts_dialog.h"
#include "language.h"
#include "support.h"
#include "widget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

// In the child: the window's caption and how many boxes came before it;
// then the run ends without the close's question.
static void child_hook()
{
    // The startup function is called in the test process too, where it must do nothing.
    if (!in_child())
        return;
    // On the heap, because the lambda below reads it after this function has returned. It is given
    // no steps, only asked how many boxes there were.
    auto *answerer = new BoxAnswerer;
    when_window_shows([answerer](QWidget *w) {
        // One key=value pair a line, which a_start_speaks_it() gets back through run.out. label_4
        // serves as the sample because its text differs between the languages.
        printf("caption=%s\nboxes=%d\n", child<QLabel>(w, "label_4")->text().toUtf8().constData(),
               int(answerer->boxes.size()));
        // The output goes to a pipe and would otherwise wait in the buffer.
        fflush(stdout);
        QCoreApplication::exit(0);
    });
}
// Called while the application object is being constructed, so the hook is in place before the
// program can open a box or its window.
Q_COREAPP_STARTUP_FUNCTION(child_hook)

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void picked_data();
    void picked();
    void a_start_speaks_it_data();
    void a_start_speaks_it();
    void installed_with_qt_texts_data();
    void installed_with_qt_texts();
    void a_missing_translation_leaves_russian();
    void the_menu_offers_both_data();
    void the_menu_offers_both();
    void a_choice_is_saved_for_the_next_start_data();
    void a_choice_is_saved_for_the_next_start();
    void a_failed_save_keeps_the_choice();
    void counts_in_the_right_form_data();
    void counts_in_the_right_form();
    void the_counts_dialog_in_each_data();
    void the_counts_dialog_in_each();

private:
    // Needs the form shown first, as its callers do with show_active(). It stays out of the slots
    // because it is a helper and not a test.
    QStringList language_menu(Widget &w);
};

// Without a [view] section, so no language is chosen. Tests append that section, and
// a_choice_is_saved_for_the_next_start() compares the file byte for byte, so blank lines count.
static const QByteArray settings
    = "[General]\nNUM_BOX=2\nNUM_BOX_CALL=2\n\n[names]\nname1=Aspirin\n";

void TestLanguage::init()
{
    write_settings(settings);
    // Drops the copy an earlier save may have left. This removes a file only;
    // a_failed_save_keeps_the_choice() puts a folder there and has to remove it itself.
    QFile::remove("settings.cfg.bak");
}

void TestLanguage::cleanup()
{
    // The language is set for the whole process, so a test that installed English would pass it
    // on. QtTest calls this after a failed test as well.
    install_language(QStringLiteral("ru"));
}

void TestLanguage::picked_data()
{
    // In order of preference, the first wanted the most.
    QTest::addColumn<QStringList>("ui_languages");
    // The choice from settings.cfg; null when there is none.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("language");
    const QStringList russian = {"ru-RU", "ru", "ru-Cyrl-RU"};
    const QStringList german = {"de-DE", "de", "de-Latn-DE"};
    QTest::newRow("a Russian system") << russian << QString() << "ru";
    QTest::newRow("an English system")
        << QStringList {"en-GB", "en", "en-Latn-GB"} << QString() << "en";
    // Neither language of the program is in the list, so English is the answer, unlike for the C
    // locale below.
    QTest::newRow("a German system") << german << QString() << "en";
    // German is passed over and the first language the program has decides, even with English in
    // the list.
    QTest::newRow("German, then Russian, then English")
        << QStringList {"de", "ru", "en"} << QString() << "ru";
    QTest::newRow("German, then English, then Russian")
        << QStringList {"de", "en", "ru"} << QString() << "en";
    QTest::newRow("English before Russian") << QStringList {"en-US", "ru-RU"} << QString() << "en";
    // Neither the separator nor the case matters in the system's names: uk_UA is passed over and
    // RU_ru counts as Russian.
    QTest::newRow("spelt with underscores and capitals")
        << QStringList {"uk_UA", "RU_ru"} << QString() << "ru";
    // The whole language part has to match: "rup" begins with "ru" but is another language, so
    // "en" is taken.
    QTest::newRow("a language whose code starts with ru")
        << QStringList {"rup", "en"} << QString() << "en";
    QTest::newRow("the C locale") << QStringList {"C"} << QString() << "ru";
    QTest::newRow("the POSIX locale") << QStringList {"POSIX"} << QString() << "ru";
    QTest::newRow("no language at all") << QStringList {} << QString() << "ru";
    QTest::newRow("English chosen on a Russian system") << russian << QString("en") << "en";
    QTest::newRow("Russian chosen on a German system") << german << QString("ru") << "ru";
    // Treated as if nothing were chosen: the system's list decides, and German leads to English.
    QTest::newRow("an unknown choice") << german << QString("de") << "en";
    // Unlike the system's names, a stored choice must be spelt exactly.
    QTest::newRow("a choice in capitals is no choice") << russian << QString("EN") << "ru";
}

void TestLanguage::picked()
{
    QFETCH(QStringList, ui_languages);
    QFETCH(QString, stored);
    QFETCH(QString, language);
    // Works on its two arguments alone, so no language is installed for it.
    QCOMPARE(pick_language(ui_languages, stored), language);
}

void TestLanguage::a_start_speaks_it_data()
{
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QByteArray>("choice"); // the [view] line, if any
    QTest::addColumn<QString>("caption");
    const QString russian = QStringLiteral("Название лекарства");
    const QString english = QStringLiteral("Medicine name");
    // Each list sets all four variables, so those of the machine running the tests cannot slip in.
    // A filled LC_ALL outranks LANG; an empty one counts as not set, which lets LANG decide in the
    // lists below. LANGUAGE asks for English here, yet Russian is expected, because the locale is
    // C.
    const QStringList c = {"LC_ALL=C.UTF-8", "LC_MESSAGES=", "LANG=", "LANGUAGE=en_US:en"};
    const QStringList us = {"LC_ALL=", "LC_MESSAGES=", "LANG=en_US.UTF-8", "LANGUAGE="};
    const QStringList de = {"LC_ALL=", "LC_MESSAGES=", "LANG=de_DE.UTF-8", "LANGUAGE="};
    const QStringList ru = {"LC_ALL=", "LC_MESSAGES=", "LANG=ru_RU.UTF-8", "LANGUAGE="};
    QTest::newRow("the C locale, whatever LANGUAGE says") << c << QByteArray() << russian;
    QTest::newRow("a Russian system") << ru << QByteArray() << russian;
    QTest::newRow("an English system") << us << QByteArray() << english;
    QTest::newRow("a German system") << de << QByteArray() << english;
    QTest::newRow("English chosen in the C locale") << c << QByteArray("language=en") << english;
    QTest::newRow("Russian chosen on an English system")
        << us << QByteArray("language=ru") << russian;
    QTest::newRow("an unknown choice in the C locale") << c << QByteArray("language=de") << russian;
    QTest::newRow("an unknown choice on an English system")
        << us << QByteArray("language=русский") << english;
}

// The whole start, through qMain; an unknown choice is no fault to tell.
void TestLanguage::a_start_speaks_it()
{
    QFETCH(QStringList, env);
    QFETCH(QByteArray, choice);
    QFETCH(QString, caption);
    // The run gets a folder of its own, so its settings are apart from the file that init()
    // writes.
    QTemporaryDir dir;
    QFile file(dir.filePath("settings.cfg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // With no choice the [view] section is there but holds only an empty line.
    file.write("[General]\nNUM_BOX=2\nNUM_BOX_CALL=2\n\n[view]\n" + choice + "\n");
    file.close();
    const ProgramRun run = run_program(dir.path(), env);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.out.value("caption"), caption);
    // Counts the boxes up to the moment the window showed.
    QCOMPARE(run.out.value("boxes"), QStringLiteral("0"));
}

void TestLanguage::installed_with_qt_texts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("caption");
    // Comes from Qt's translation and not the program's, so both have to be installed for a row to
    // pass.
    QTest::addColumn<QString>("cancel"); // Qt's own
    QTest::newRow("Russian") << "ru" << QStringLiteral("Название лекарства")
                             << QStringLiteral("Отмена");
    QTest::newRow("English") << "en" << QStringLiteral("Medicine name") << QStringLiteral("Cancel");
}

void TestLanguage::installed_with_qt_texts()
{
    QFETCH(QString, language);
    QFETCH(QString, caption);
    QFETCH(QString, cancel);
    // Before the form and the button box are built, as in a real start, since they get their texts
    // while being built.
    install_language(language);
    QCOMPARE(running_language(), language);
    Widget w;
    QCOMPARE(child<QLabel>(&w, "label_4")->text(), caption);
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), cancel);
}

// Without the bundle of translations the window still has every text: the
// Russian it is written in.
void TestLanguage::a_missing_translation_leaves_russian()
{
    // Takes the compiled-in bundle out of the resource system, so that the install below finds no
    // translation to load.
    Q_CLEANUP_RESOURCE(translations);
    install_language(QStringLiteral("en"));
    Widget w;
    // Asked for while the bundle is away. With it, the same call gives the English sentence.
    const QString restart = restart_text(QStringLiteral("en"));
    // Put back before the first comparison: a failing QCOMPARE leaves the function at once, and
    // the later tests would then run without translations.
    Q_INIT_RESOURCE(translations);
    QCOMPARE(child<QLabel>(&w, "label_4")->text(), QStringLiteral("Название лекарства"));
    QCOMPARE(child<QAbstractButton>(&w, "SaveButton")->accessibleName(),
             QStringLiteral("Сохранить все"));
    QCOMPARE(restart, QStringLiteral("Язык сменится при следующем запуске Vellomin."));
}

// The context menu's last entry, as the user sees it when he right-clicks
// the form: its text, then each of its items, "*" before the checked one.
QStringList TestLanguage::language_menu(Widget &w)
{
    QStringList seen;
    // The menu has to be read before sendEvent() below returns, so a timer started beforehand does
    // it from the event loop running in there. For the same reason the lambda may hold the locals
    // by reference.
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        // Null until the menu is up; the timer then simply tries again 5 ms later.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer.stop();
        // value() gives null for an index out of range, so an empty menu is no trouble here.
        QAction *last = menu->actions().value(menu->actions().size() - 1);
        if (last && last->menu()) {
            emit last->menu()->aboutToShow(); // as when the pointer opens it
            seen << last->text();
            for (QAction *item : last->menu()->actions())
                seen << (item->isChecked() ? "*" : "") + item->text();
        }
        // Done whatever the last entry was, as an open menu would keep sendEvent() from returning.
        // Without a submenu the list stays empty and the caller's comparison fails.
        menu->close();
    });
    timer.start(5);
    QWidget *caption = child<QLabel>(&w, "label_4");
    // Sent to a label and not to the form, which shows that a right click on a child widget brings
    // up the form's menu too.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            caption->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(caption, &event);
    return seen;
}

void TestLanguage::the_menu_offers_both_data()
{
    QTest::addColumn<QString>("running");
    QTest::addColumn<QByteArray>("choice"); // the [view] line, if any
    QTest::addColumn<QStringList>("menu");
    // Only the first word follows the running language; both languages are named in either, so
    // that a user who cannot read the one running still finds his own.
    const QString russian = QStringLiteral("Язык: русский / English");
    const QString english = QStringLiteral("Language: русский / English");
    QTest::newRow("Russian, none chosen")
        << "ru" << QByteArray() << QStringList {russian, "*русский", "English"};
    QTest::newRow("English, none chosen")
        << "en" << QByteArray() << QStringList {english, "русский", "*English"};
    // The mark shows the saved choice, not the language running.
    QTest::newRow("Russian, English chosen")
        << "ru" << QByteArray("language=en") << QStringList {russian, "русский", "*English"};
    // With no usable choice the mark stands at the language running.
    QTest::newRow("English, an unknown choice")
        << "en" << QByteArray("language=de") << QStringList {english, "русский", "*English"};
}

// Each language in its own words, the next start's checked.
void TestLanguage::the_menu_offers_both()
{
    QFETCH(QString, running);
    QFETCH(QByteArray, choice);
    QFETCH(QStringList, menu);
    // Otherwise the file from init() stays, which has no choice in it.
    if (!choice.isEmpty())
        write_settings(settings + "\n[view]\n" + choice + "\n");
    install_language(running);
    Widget w;
    QVERIFY(show_active(&w));
    QCOMPARE(language_menu(w), menu);
}

void TestLanguage::a_choice_is_saved_for_the_next_start_data()
{
    QTest::addColumn<QString>("running");
    QTest::addColumn<QByteArray>("choice"); // the [view] line, if any
    // The code of the language whose action is triggered.
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("box"); // empty: none
    QTest::addColumn<QByteArray>("saved"); // the [view] line after it; empty: not saved
    // The message is in the language picked and not in the one running, since that is what the
    // user has just said he reads.
    const QString english
        = QStringLiteral("The language will change when Vellomin is started again.");
    const QString russian = QStringLiteral("Язык сменится при следующем запуске Vellomin.");
    QTest::newRow("English picked in Russian: told in English")
        << "ru" << QByteArray() << "en" << english << QByteArray("language=en");
    QTest::newRow("Russian picked in English: told in Russian")
        << "en" << QByteArray() << "ru" << russian << QByteArray("language=ru");
    // The file still has to change from en to ru, but the next start will look like this one, so
    // no box comes.
    QTest::newRow("back to the language running: nothing to tell")
        << "ru" << QByteArray("language=en") << "ru" << QString() << QByteArray("language=ru");
    // No [view] line appears: picking what is already marked does not write the file.
    QTest::newRow("the language already checked: nothing to do")
        << "ru" << QByteArray() << "ru" << QString() << QByteArray();
    QTest::newRow("over an unknown choice")
        << "ru" << QByteArray("language=de") << "en" << english << QByteArray("language=en");
}

// The choice goes into settings.cfg at once, on its own: the rest of the
// file stays as it is, and what the window holds unsaved stays unsaved.
void TestLanguage::a_choice_is_saved_for_the_next_start()
{
    QFETCH(QString, running);
    QFETCH(QByteArray, choice);
    QFETCH(QString, pick);
    QFETCH(QString, box);
    QFETCH(QByteArray, saved);
    // The exact bytes before the pick, also expected afterwards when nothing is to be saved.
    const QByteArray before = choice.isEmpty() ? settings : settings + "\n[view]\n" + choice + "\n";
    write_settings(before);
    install_language(running);
    Widget w;
    QVERIFY(show_active(&w));
    auto *name = child<QLineEdit>(&w, "lineEdit1");
    // Differs from name1=Aspirin in the file, so the comparison below would notice if the pick
    // saved the form as well.
    name->setText(QStringLiteral("Typed, not saved"));
    BoxAnswerer answerer;
    // The action is found by its object name, such as language_en, and triggered without opening
    // the menu. Its handler, box included, is through when trigger() returns.
    child<QAction>(&w, qPrintable("language_" + pick))->trigger();
    QCOMPARE(answerer.boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) {
        QCOMPARE(answerer.boxes[0].text, box);
        QCOMPARE(answerer.boxes[0].icon, QMessageBox::Information);
        QCOMPARE(box_look_faults(answerer.boxes[0]), QString());
    }
    // The whole file is compared: an older choice is replaced and not doubled, so language=de
    // becomes language=en in a single [view] section.
    QCOMPARE(read_settings(), saved.isEmpty() ? before : settings + "\n[view]\n" + saved + "\n");
    QCOMPARE(name->text(), QStringLiteral("Typed, not saved"));
    // Picking a language does not switch the run under way.
    QCOMPARE(running_language(), running);
    // The mark has moved to the pick. A list of exactly one also shows that the other item lost
    // its mark.
    QCOMPARE(language_menu(w).filter("*"), QStringList {pick == "ru" ? "*русский" : "*English"});
}

// A choice that cannot be saved says so, and the file and the menu keep
// the choice they had.
void TestLanguage::a_failed_save_keeps_the_choice()
{
    // No install is needed: Russian is what the texts are written in and what cleanup() goes back
    // to.
    Widget w;
    QVERIFY(show_active(&w));
    // The copy of the old file cannot be kept: the save stops before it.
    QVERIFY(QDir().mkpath("settings.cfg.bak/in"));
    // Runs on each way out, a failed check included. A folder left under this name would make the
    // saves of later tests fail too, as init() cannot remove it.
    const auto tidy = qScopeGuard([] { QDir("settings.cfg.bak").removeRecursively(); });
    BoxAnswerer answerer;
    child<QAction>(&w, "language_en")->trigger();
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::Warning);
    // Only the beginning is compared, as what follows the line break is not fixed here.
    QVERIFY2(answerer.boxes[0].text.startsWith(QStringLiteral("Ошибка записи настроек\n")),
             qPrintable(answerer.boxes[0].text));
    QCOMPARE(read_settings(), settings);
    // A triggered action may already have changed its own check mark, so the mark is looked up
    // again after the failure.
    QCOMPARE(language_menu(w).filter("*"), QStringList {"*русский"});
}

void TestLanguage::counts_in_the_right_form_data()
{
    // The noun goes with the product, not with its factors. In Russian its last digits decide: 1
    // and 21 take one form, 2 and 22 another, 5 and 25 a third, and 11 to 14 take that third form
    // despite their last digit.
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("calls");
    QTest::addColumn<QString>("said"); // up to the comma
    QTest::newRow("1") << "ru" << 1 << 1 << "1 × 1 = 1 сигнал";
    QTest::newRow("2") << "ru" << 1 << 2 << "1 × 2 = 2 сигнала";
    QTest::newRow("5") << "ru" << 1 << 5 << "1 × 5 = 5 сигналов";
    QTest::newRow("11") << "ru" << 1 << 11 << "1 × 11 = 11 сигналов";
    QTest::newRow("12") << "ru" << 1 << 12 << "1 × 12 = 12 сигналов";
    QTest::newRow("14") << "ru" << 1 << 14 << "1 × 14 = 14 сигналов";
    QTest::newRow("21") << "ru" << 1 << 21 << "1 × 21 = 21 сигнал";
    QTest::newRow("22") << "ru" << 1 << 22 << "1 × 22 = 22 сигнала";
    QTest::newRow("25") << "ru" << 1 << 25 << "1 × 25 = 25 сигналов";
    // Ends in 1 but also in 11, so it goes with 11 and not with 21.
    QTest::newRow("111") << "ru" << 1 << 111 << "1 × 111 = 111 сигналов";
    // 3 × 87 = 261 ends in 61 and so takes the same form as 1, although 87 alone would not.
    QTest::newRow("261") << "ru" << 3 << 87 << "3 × 87 = 261 сигнал";
    QTest::newRow("262") << "ru" << 2 << 131 << "2 × 131 = 262 сигнала";
    QTest::newRow("400") << "ru" << 20 << 20 << "20 × 20 = 400 сигналов";
    // English has two forms only: 261 ends in 1 and is still "calls".
    QTest::newRow("1 call") << "en" << 1 << 1 << "1 × 1 = 1 call";
    QTest::newRow("2 calls") << "en" << 1 << 2 << "1 × 2 = 2 calls";
    QTest::newRow("261 calls") << "en" << 3 << 87 << "3 × 87 = 261 calls";
}

void TestLanguage::counts_in_the_right_form()
{
    QFETCH(QString, language);
    QFETCH(int, boxes);
    QFETCH(int, calls);
    QFETCH(QString, said);
    install_language(language);
    // Keeps what stands before the first comma and space; the rest of the sentence is checked by
    // the_counts_dialog_in_each().
    QCOMPARE(CountsDialog::too_many_text(boxes, calls).section(", ", 0, 0), said);
}

void TestLanguage::the_counts_dialog_in_each_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("calls");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("hint");
    const QString russian = QStringLiteral("Ячейки и сигналы устройства — Vellomin");
    // Both products, 261 here and 262 in the next row, are over the limit of 254, so the hint has
    // a reason to appear, and they need different forms of the noun.
    QTest::newRow("Russian, 3 × 87")
        << "ru" << 3 << 87 << russian
        << QStringLiteral(
               "3 × 87 = 261 сигнал, а устройство хранит не больше 254. Уменьшите одно из чисел.");
    QTest::newRow("Russian, 2 × 131")
        << "ru" << 2 << 131 << russian
        << QStringLiteral("2 × 131 = 262 сигнала, а устройство хранит не больше 254. Уменьшите "
                          "одно из чисел.");
    QTest::newRow("English, 3 × 87")
        << "en" << 3 << 87 << "Boxes and calls of the device — Vellomin"
        << "3 × 87 = 261 calls, but the device holds at most 254. Make one of the numbers smaller.";
}

// As the first start shows it; in English not one Cyrillic letter.
void TestLanguage::the_counts_dialog_in_each()
{
    QFETCH(QString, language);
    QFETCH(int, boxes);
    QFETCH(int, calls);
    QFETCH(QString, title);
    QFETCH(QString, hint);
    // Before the dialog is built, so that title, labels and buttons are all made in this language.
    install_language(language);
    CountsDialog dialog;
    // Enough to fill the hint; the dialog need not be shown.
    dialog.set_counts(boxes, calls);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(child<QLabel>(&dialog, "hint")->text(), hint);
    // The search for stray letters makes sense for English alone, as Russian rows are full of
    // them.
    if (language != "en")
        return;
    // Gathers labels and buttons at any depth, so a text added to the dialog without a translation
    // is noticed without a row of its own. The title is not among them, but it is compared in full
    // above.
    QStringList texts;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        texts << label->text();
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        texts << button->text();
    // The texts are also the failure message, so the one left in Russian can be read there.
    QVERIFY2(!texts.join('\n').contains(QRegularExpression("\\p{Cyrillic}")),
             qPrintable(texts.join('\n')));
}

// Gives the binary two roles: the test runner, and the program itself when a_start_speaks_it() has
// it started as a child.
VELLOMIN_TEST_MAIN_WITH_CHILD(TestLanguage)

#include "tst_language.moc"
