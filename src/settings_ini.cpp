#include "settings_ini.h"

#include "file_errors.h"
#include "file_system.h"
#include "whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>

// A key the toolkit's INI writer writes unescaped; any other key is left to it.
static bool plain_key(const QString &key)
{
    for (const QChar c : key) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '_' || u == '-' || u == '.' || u == '/';
        if (!ok)
            return false;
    }
    return !key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/'))
        && !key.contains(QLatin1String("//"));
}

// A text as the toolkit's INI writer escapes it: \x for everything from
// code 127 up, quotes around a text with , ; = or spaces at either end.
static void escaped_text(const QString &text, QByteArray &out)
{
    const int start = out.size();
    bool quotes = false, escape_digit = false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        quotes = quotes || u == ';' || u == ',' || u == '=';
        const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (escape_digit && hex) {
            out += "\\x" + QByteArray::number(u, 16);
            continue;
        }
        escape_digit = false;
        static const char letters[] = "abtnvfr"; // for codes 7 to 13
        if (u >= 0x20 && u < 0x7F && u != '"' && u != '\\') {
            out += char(u);
        } else if (u == 0) {
            out += "\\0";
            escape_digit = true;
        } else if (u >= 7 && u <= 13) {
            out += '\\';
            out += letters[u - 7];
        } else if (u == '"' || u == '\\') {
            out += '\\';
            out += char(u);
        } else { // other control characters, and from code 127 up
            out += "\\x" + QByteArray::number(u, 16);
            escape_digit = true;
        }
    }
    if (quotes || (start < out.size() && (out.at(start) == ' ' || out.endsWith(' ')))) {
        out.insert(start, '"');
        out += '"';
    }
}

static bool plain_value(const QVariant &v, QByteArray &out)
{
    switch (v.userType()) {
    case QMetaType::QString: {
        const QString s = v.toString();
        escaped_text(s.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + s : s, out);
        return true;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
        out += QByteArray::number(v.toLongLong());
        return true;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        out += QByteArray::number(v.toULongLong());
        return true;
    default:
        return false;
    }
}

// Key and value, in the order of the keys.
using Entries = QVector<QPair<const QString *, const QVariant *>>;

// The file's keys with the program's values over them, in key order.
static Entries merged(const QVariantMap &file, const SettingsValues &values)
{
    QVector<const QPair<QString, QVariant> *> mine;
    mine.reserve(values.size());
    for (const auto &value : values)
        mine << &value;
    std::sort(mine.begin(), mine.end(), [](auto a, auto b) { return a->first < b->first; });
    Entries out;
    out.reserve(file.size() + mine.size());
    auto f = file.cbegin();
    for (auto m = mine.cbegin(); m != mine.cend() || f != file.cend();) {
        if (m == mine.cend() || (f != file.cend() && f.key() < (*m)->first)) {
            out.append({&f.key(), &f.value()});
            ++f;
            continue;
        }
        if (f != file.cend() && f.key() == (*m)->first)
            ++f;
        // No value: the key goes from the file.
        if ((*m)->second.isValid())
            out.append({&(*m)->first, &(*m)->second});
        ++m;
    }
    return out;
}

// The bytes the toolkit's INI writer writes for `keys` into a new file, for
// the texts and numbers the program deals in; false for anything else. The
// writer puts the sections in order of their names, each section's keys in
// order, and within a section that is the order of the whole keys too.
static bool plain_ini(const Entries &keys, QByteArray &bytes)
{
    QMap<QString, QByteArray> sections;
    QString section;
    QByteArray *lines = nullptr;
    for (const auto &k : keys) {
        const QString &key = *k.first;
        if (!plain_key(key))
            return false;
        const int slash = key.indexOf(QLatin1Char('/'));
        if (!lines || section.size() != qMax(slash, 0) || !key.startsWith(section)
            || (slash < 0) != section.isEmpty()) {
            section = slash < 0 ? QString() : key.left(slash);
            if (section.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
                return false;
            lines = &sections[section];
        }
        for (int i = slash + 1; i < key.size(); ++i)
            *lines += key[i] == QLatin1Char('/') ? '\\' : char(key[i].unicode());
        *lines += '=';
        if (!plain_value(*k.second, *lines))
            return false;
        *lines += LINE_END;
    }
    bytes.clear();
    for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
        if (s != sections.cbegin())
            bytes += LINE_END;
        bytes += s.key().isEmpty() ? QByteArray("[General]") : '[' + s.key().toLatin1() + ']';
        bytes += LINE_END + s.value();
    }
    return true;
}

// Lists, byte arrays and other typed values that a user put into the file
// are written by the toolkit's own INI writer, into a scratch file beside
// the settings file.
static bool toolkit_ini(const Entries &keys, const QString &folder, QByteArray &bytes, QString &why)
{
    QTemporaryFile scratch(folder + QStringLiteral("/settings.cfg.XXXXXX"));
    errno = 0;
    if (!scratch.open()) {
        why = file_reason(scratch, errno);
        return false;
    }
    scratch.close();
    {
        QSettings out(scratch.fileName(), QSettings::IniFormat);
        out.clear();
        for (const auto &k : keys)
            out.setValue(*k.first, *k.second);
        out.sync();
        if (out.status() != QSettings::NoError) {
            //: The reason after "settings.cfg: "; %1 is the folder
            why = QCoreApplication::translate("SettingsIni",
                                              "не удалось записать временный файл в папке %1")
                      .arg(QDir::toNativeSeparators(folder));
            return false;
        }
    }
    if (!read_whole_file(scratch.fileName(), bytes)) {
        //: The reason after "settings.cfg: "; %1 is the folder
        why = QCoreApplication::translate("SettingsIni",
                                          "не удалось прочитать временный файл в папке %1")
                  .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    return true;
}

bool settings_ini(const QVariantMap &in_file, const SettingsValues &values, const QString &folder,
                  QByteArray &bytes, QString &why)
{
    const Entries keys = merged(in_file, values);
    return plain_ini(keys, bytes) || toolkit_ini(keys, folder, bytes, why);
}
