#pragma once

#include <QString>

#include <cstdint>

// A lock on a file that the system holds for this process and drops when the
// process ends, however it ends. A lock left by a killed program is then
// never taken for a running one, even when a new process gets the old one's
// id (as under wine, which hands out small ids again and again).
class FileLock
{
public:
    enum Result { Taken, Busy, Unavailable };

    explicit FileLock(const QString &path);
    // Releases the lock and removes the file.
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Busy while another running process holds it, or keeps removing it
    // before our lock holds; Unavailable when no lock can be made there (a
    // read-only folder, say).
    Result take();

private:
    QString path;
    std::intptr_t handle = -1; // a file descriptor, or a Windows HANDLE
};
