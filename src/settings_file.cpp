#include "settings_file.h"

#include "file_errors.h"
#include "file_system.h"
#include "settings_read.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>

bool broken_copy_in_backup = false;

#ifdef Q_OS_WIN
static const char EOL[] = "\r\n";
#else
static const char EOL[] = "\n";
#endif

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

// The bytes the toolkit's INI writer writes for `keys` into a new file, for
// the texts and numbers the program deals in; false for anything else. The
// writer puts the sections in order of their names, each section's keys in
// order, and within a section that is the order of the whole keys too.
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
        out.append({&(*m)->first, &(*m)->second});
        ++m;
    }
    return out;
}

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
        *lines += EOL;
    }
    bytes.clear();
    for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
        if (s != sections.cbegin())
            bytes += EOL;
        bytes += s.key().isEmpty() ? QByteArray("[General]") : '[' + s.key().toLatin1() + ']';
        bytes += EOL + s.value();
    }
    return true;
}

static QByteArray bytes_of(const QString &path, bool &read)
{
    QFile file(path);
    read = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = read ? file.readAll() : QByteArray();
    read = read && bytes.size() == file.size();
    return bytes;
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
            why = QStringLiteral("не удалось записать временный файл в папке %1")
                      .arg(QDir::toNativeSeparators(folder));
            return false;
        }
    }
    bool read = false;
    bytes = bytes_of(scratch.fileName(), read);
    if (!read)
        why = QStringLiteral("не удалось прочитать временный файл в папке %1")
                  .arg(QDir::toNativeSeparators(folder));
    return read;
}

// Every write() count is checked: Qt 5.15's buffered QSaveFile misses a
// failure of the last write and renames a short file into place.
static bool write_all(QFileDevice &file, const QByteArray &bytes, QString &why)
{
    for (qint64 done = 0; done < bytes.size();) {
        errno = 0;
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            why = file_reason(file, errno);
            return false;
        }
        done += n;
    }
    return true;
}

// Synced once and renamed over the old file by commit; then the folder is
// synced, so that a power cut cannot bring the old file back; then the
// file is read again, since a full stick can take a write and keep less.
static bool write_durably(const QString &path, const QByteArray &bytes, QString &why,
                          bool &replaced)
{
    replaced = false;
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        why = file_reason(file, errno);
        return false;
    }
    if (!write_all(file, bytes, why))
        return false; // the destructor drops the half-written copy
    errno = 0;
    if (!file.commit()) {
        why = file_reason(file, errno);
        return false;
    }
    replaced = true;
    errno = 0;
    if (!sync_folder(QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath())) {
        why = errno_reason(errno);
        if (why.isEmpty())
            why = QStringLiteral("папку не удалось записать на диск");
        return false;
    }
    bool read = false;
    if (bytes_of(path, read) != bytes || !read) {
        why = QStringLiteral("файл записался не полностью (возможно, на диске нет места)");
        return false;
    }
    return true;
}

// The file as it was, under a second name where the file system allows
// (the save then gives settings.cfg a new file), else copied; no sync,
// since the new file is synced after it and the copy only matters while
// the disk works.
static bool keep_backup(const QString &path, const QByteArray &old, QString &why)
{
    const QString backup = path + QStringLiteral(".bak");
    QFile::remove(backup);
    if (hard_link(QFileInfo(path).canonicalFilePath(), backup))
        return true;
    QFile copy(backup);
    errno = 0;
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        why = file_reason(copy, errno);
        return false;
    }
    if (!write_all(copy, old, why)) {
        copy.remove();
        return false;
    }
    return true;
}

// A settings object reads the file again only when its size or time stamp
// differs from what it last read; a FAT stick's two-second stamps can hide
// two saves of one size, so the stamp is moved on.
static void show_change(const QString &path, qint64 old_size, const QDateTime &old_time)
{
    const QFileInfo now(path);
    if (now.size() == old_size && now.lastModified() == old_time) {
        QFile file(path);
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(old_time.addSecs(2), QFileDevice::FileModificationTime);
    }
}

static bool can_replace(const QFileInfo &file, QString &why)
{
    if (!file.exists())
        return true;
    if (!file.isFile())
        why = QStringLiteral("это не обычный файл");
    else if (!file.isWritable())
        why = QStringLiteral("файл только для чтения");
    return why.isEmpty();
}

bool save_settings(QSettings &settings, const SettingsValues &values, bool must_exist, QString &why)
{
    // Nothing of the program's own to save: the file stays untouched, as
    // it always did (a start without settings.cfg has no boxes).
    if (values.isEmpty())
        return true;
    const QFileInfo file(settings.fileName());
    if (!file.absoluteDir().exists()) {
        why = QStringLiteral("папки %1 больше нет")
                  .arg(QDir::toNativeSeparators(file.absolutePath()));
        return false;
    }
    const bool exists = file.exists();
    if (must_exist && !exists) {
        why = QStringLiteral("файл удалён или перемещён");
        return false;
    }
    if (!can_replace(file, why))
        return false;
    const qint64 old_size = file.size();
    const QDateTime old_time = file.lastModified();
    bool read = !exists;
    const QByteArray old = exists ? bytes_of(file.filePath(), read) : QByteArray();
    if (!read) {
        why = QStringLiteral("файл не читается");
        return false;
    }

    // Keys the program does not write stay as the file has them now.
    const QVariantMap in_file = settings_map(old);
    const Entries keys = merged(in_file, values);
    QByteArray bytes;
    if (!plain_ini(keys, bytes) && !toolkit_ini(keys, file.absolutePath(), bytes, why))
        return false;

    if (exists && !broken_copy_in_backup && !keep_backup(file.filePath(), old, why)) {
        why = QStringLiteral("копию settings.cfg.bak сохранить не удалось: ") + why;
        return false;
    }
    bool replaced = false;
    if (!write_durably(file.filePath(), bytes, why, replaced)) {
        // What was read back is not what was meant: the old file goes back.
        QString ignored;
        if (replaced && exists)
            write_durably(file.filePath(), old, ignored, replaced);
        else if (replaced)
            QFile::remove(file.filePath());
        return false;
    }
    show_change(file.filePath(), old_size, old_time);
    return true;
}
