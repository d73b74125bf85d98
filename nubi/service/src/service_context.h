// One call's hold on the service folder: the folder exists, and the caller
// holds the folder's exclusive lock (flock) until the object goes away, so
// read-modify-write sequences of any thread or process never interleave.
// Never create a second context while one is alive on the same thread: the
// lock is not re-entrant.
#pragma once

#include <string>

namespace nubi {

class ServiceContext {
public:
    // The folder of serviceRoot(), or an explicit one.
    ServiceContext();
    explicit ServiceContext(std::string root);
    ~ServiceContext();
    ServiceContext(const ServiceContext&) = delete;
    ServiceContext& operator=(const ServiceContext&) = delete;

    // 0 when the folder is usable and locked, else rc::kStorage.
    int status() const { return status_; }
    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    // The folder's random key for hashing phone numbers, made on first use.
    bool secret(std::string& out);

    // Logs `detail` and returns rc::kStorage.
    int storageFailure(const std::string& detail) const;

private:
    std::string root_;
    int lockFd_ = -1;
    int status_ = 0;
};

}  // namespace nubi
