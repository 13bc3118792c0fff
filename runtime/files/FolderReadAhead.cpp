// SPDX-License-Identifier: MIT
// A folder read on a worker thread while the program goes on.
#include "FolderReadAhead.h"

#include <new>
#include <system_error>

namespace forms {

FolderReadAhead::FolderReadAhead(QString folder) : folder_(std::move(folder))
{
    try {
        read_ = std::async(std::launch::async, &FolderListing::read, folder_);
    } catch (const std::system_error &) {
        // No thread to be had: nothing is read ahead, and the lists read the folder themselves.
    }
}

void FolderReadAhead::wait() const
{
    if (read_.valid())
        read_.wait();
}

FolderListing FolderReadAhead::take()
{
    try {
        if (read_.valid())
            return read_.get();
    } catch (const std::bad_alloc &) {
        // The lists read the folder again, and meet the shortage themselves.
    }
    return FolderListing::failed(folder_);
}

} // namespace forms
