// The window as it opens on a desktop: the time editor reads the same under
// every locale. Each case starts the program in a fresh process with its
// own environment.

#include "main.h"
#include "support.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include <cstdio>

namespace {

bool child_mode = false;

// In the child: what the time editor shows for 20:05; then the window is
// closed as a user would, saying "Да" and "Ok" to the save.
void report(QWidget *w)
{
    auto *edit = w->findChild<QTimeEdit *>(QStringLiteral("timeEdit1"));
    edit->setTime(QTime(20, 5));
    printf("time=%s\n", edit->text().toUtf8().constData());
    fflush(stdout);

    auto *answerer = new BoxAnswerer;
    answerer->then(BoxAnswerer::click(QStringLiteral("Да")))
        .then(BoxAnswerer::click(QStringLiteral("Ok")));
    w->close();
}

void child_hook()
{
    if (child_mode)
        when_window_shows(report);
}

} // namespace
Q_COREAPP_STARTUP_FUNCTION(child_hook)

class TestDisplay : public QObject
{
    Q_OBJECT

private slots:
    void time_reads_the_same_everywhere_data();
    void time_reads_the_same_everywhere();

private:
    ProgramRun start(const QStringList &env);
};

ProgramRun TestDisplay::start(const QStringList &env)
{
    QTemporaryDir dir;
    QFile settings(dir.filePath("settings.cfg"));
    if (!settings.open(QIODevice::WriteOnly))
        return {};
    settings.write("[General]\nNUM_BOX=4\nNUM_BOX_CALL=3\n");
    settings.close();
    return run_program(dir.path(), env);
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
    const ProgramRun run = start({"LANG=" + lang, "LC_ALL=", "LC_TIME="});
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.out.value("time"), QStringLiteral("20:05"));
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0) {
        child_mode = true;
        return qMain(argc, argv);
    }
    QApplication app(argc, argv);
    TestDisplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_display.moc"
