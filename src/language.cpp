#include "language.h"

#include "settings_file.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QTranslator>

static QString running = QStringLiteral("ru");
// The program's and Qt's, replaced when another language is installed.
static QPointer<QTranslator> installed[2];

static bool known(const QString &language)
{
    return language == QLatin1String("ru") || language == QLatin1String("en");
}

QString pick_language(const QStringList &ui_languages, const QString &stored)
{
    if (known(stored))
        return stored;
    static const QRegularExpression separators(QStringLiteral("[-_.@]"));
    for (const QString &tag : ui_languages) {
        const QString language = tag.section(separators, 0, 0);
        if (language == QLatin1String("C") || language == QLatin1String("POSIX"))
            return QStringLiteral("ru");
        if (known(language.toLower()))
            return language.toLower();
    }
    return ui_languages.isEmpty() ? QStringLiteral("ru") : QStringLiteral("en");
}

// Whether the messages' locale is C or POSIX ("C.UTF-8" included), read
// as the C library reads it. There, as in the C library, LANGUAGE is not
// asked, so that a shell or a test in that locale gets the Russian it
// always got; Qt's languages would follow LANGUAGE.
static bool c_locale()
{
#ifdef Q_OS_UNIX
    QByteArray name;
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        name = qgetenv(variable);
        if (!name.isEmpty())
            break;
    }
    name = name.left(name.indexOf('.'));
    return name.isEmpty() || name == "C" || name == "POSIX";
#else
    return false;
#endif
}

static QStringList system_languages()
{
    return c_locale() ? QStringList {QStringLiteral("C")} : QLocale::system().uiLanguages();
}

QString program_language(const QSettings &settings)
{
    return pick_language(system_languages(),
                         settings.value(QLatin1String(LANGUAGE_KEY)).toString());
}

// Debian installs Qt's in its own folder; on Windows they are shipped in a
// folder beside the program.
static QString qt_translations()
{
#ifdef Q_OS_WIN
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

static QTranslator *load(const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(name, folder) && QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

void install_language(const QString &language)
{
    for (QPointer<QTranslator> &translator : installed)
        delete translator.data();
    running = language;
    // The one installed last is asked first: the program's own texts, and
    // any of Qt's that Qt's file lacks, come from the program's.
    installed[0] = load(QStringLiteral("qtbase_") + language, qt_translations());
    installed[1] = load(QStringLiteral("vellomin_") + language, QStringLiteral(":/translations"));
}

QString running_language()
{
    return running;
}

QString stored_language(QSettings &settings)
{
    settings.sync(); // the file as it is now, the last save included
    const QString stored = settings.value(QLatin1String(LANGUAGE_KEY)).toString();
    return known(stored) ? stored : QString();
}

bool save_language(QSettings &settings, const QString &language, QString &why)
{
    // Even without a settings.cfg the choice gets one: the next start then
    // asks for the counts, in the language chosen.
    return save_settings(settings, {{QLatin1String(LANGUAGE_KEY), language}}, false, why);
}

// `text` of the context Language in `language`, whatever language runs:
// from that language's translation, or the Russian source.
static QString in_language(const QString &language, const char *text)
{
    QTranslator translator;
    if (language != QLatin1String("ru")
        && translator.load(QStringLiteral("vellomin_") + language,
                           QStringLiteral(":/translations"))) {
        const QString translated = translator.translate("Language", text);
        if (!translated.isEmpty())
            return translated;
    }
    return QString::fromUtf8(text);
}

QString restart_text(const QString &language)
{
    return in_language(
        language, QT_TRANSLATE_NOOP("Language", "Язык сменится при следующем запуске Vellomin."));
}
