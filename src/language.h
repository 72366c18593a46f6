#pragma once

// The language the program speaks, "ru" or "en". Russian is the source
// language of every text; English comes from the translations.

#include <QString>
#include <QStringList>

class QSettings;

// The user's choice in settings.cfg, "ru" or "en"; any other value is no
// choice.
constexpr char LANGUAGE_KEY[] = "view/language";

// `stored` when it is "ru" or "en". Otherwise Russian when Russian comes
// before English among `ui_languages` (as QLocale::uiLanguages lists them,
// "ru-RU", "en_GB", ...), or when they name the C or POSIX locale, or none
// at all; English for any other system.
QString pick_language(const QStringList &ui_languages, const QString &stored);

// The language of this run: the choice in `settings` over the system's.
QString program_language(const QSettings &settings);

// Installs the program's translation and Qt's own for `language` into the
// application object; a translation that is missing leaves the texts it
// would translate in Russian. Remembered as the running language.
void install_language(const QString &language);

// The language installed for this run; Russian until one is.
QString running_language();

// The choice stored in `settings`, read again from the file; empty when
// there is none.
QString stored_language(QSettings &settings);

// Saves `language` as the choice into the file of `settings`, whole or not
// at all; on failure `why` says what went wrong.
bool save_language(QSettings &settings, const QString &language, QString &why);

// What the user is told once a choice is saved, in the language chosen.
QString restart_text(const QString &language);
