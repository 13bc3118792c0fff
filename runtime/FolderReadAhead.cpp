// SPDX-License-Identifier: MIT
// A folder read on a worker thread while the program goes on.
#include "FolderReadAhead.h"

namespace forms {

FolderReadAhead::FolderReadAhead(QString folder)
    : folder_(std::move(folder)), read_(std::async(std::launch::async, &FolderListing::read, folder_))
{}

FolderListing FolderReadAhead::take()
{
    return read_.get();
}

} // namespace forms
