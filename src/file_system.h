#pragma once

// The few file-system calls the toolkit does not offer, one source per
// platform. False, with errno set where the platform sets it, on failure.

#include <QString>

// Makes a rename inside `folder` durable: after a power cut the folder
// shows the new file, not the old one.
bool sync_folder(const QString &folder);

// The line end of the platform's text files, as its INI writer writes it.
extern const char LINE_END[];

// Whether the platform's file names, and so the keys of its INI files, tell
// upper from lower case.
extern const Qt::CaseSensitivity NAME_CASE;

// A second name for the file `from`, without copying its bytes; false
// where the file system has no such names (FAT).
bool hard_link(const QString &from, const QString &to);

// Whether `a` and `b` are one existing file, under any names (hard links
// included); false when either is missing.
bool same_file(const QString &a, const QString &b);

// Whether a command-line argument reaches the program as it was typed:
// bytes that are no text in the locale's encoding would come back from the
// toolkit changed, and a file named by them would get another name.
bool argument_kept(const char *typed);
