#include "file_system.h"

const char LINE_END[] = "\r\n";
const Qt::CaseSensitivity NAME_CASE = Qt::CaseInsensitive;

// NTFS and FAT on Windows keep a rename made with MoveFileEx (QSaveFile's
// commit) without a sync of the folder; the folder cannot be synced there.
bool sync_folder(const QString &)
{
    return true;
}

// The backup is copied instead.
bool hard_link(const QString &, const QString &)
{
    return false;
}
