/*
 * Turns one stat call into a comparable stamp; 5 s and 7 ns become an mtimeNs of 5000000007.
 */
#include "file_stamp.h"

#include <sys/stat.h>

FileStamp FileStamp::of(const std::string& path) {
    FileStamp stamp;
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    stamp.mtimeNs = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    return stamp;
}
