#pragma once

#include <QFileDevice>
#include <QString>

// Why a file operation failed, in the user's words: from the system's
// error number where it gave one (`error`, 0 if none), else from the
// toolkit's kind of error.
QString file_reason(const QFileDevice &file, int error);
QString errno_reason(int error);

// Why a file `path` cannot be made: its folder does not exist. Empty when
// the folder is there.
QString missing_folder_reason(const QString &path);

// Why a name given on the command line is refused: it is no text in the
// locale's encoding.
QString garbled_name_reason();

// The user's line for a file `name` in `folder` that cannot be read, and why.
QString unreadable_text(const QString &name, const QString &folder, const QString &why);
