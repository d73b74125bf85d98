// Simplified/traditional conversion through OpenCC. The converters are opened
// once (traditional to simplified at construction, the other way on first
// use) and kept; a converter that cannot be opened leaves text unchanged.
#pragma once

#include <mutex>
#include <string>

namespace zorath {

class ScriptConverter {
public:
    ScriptConverter();
    ~ScriptConverter();
    ScriptConverter(const ScriptConverter&) = delete;
    ScriptConverter& operator=(const ScriptConverter&) = delete;

    std::string toTraditional(const std::string& text) const;
    std::string toSimplified(const std::string& text) const;

private:
    static std::string convert(void* handle, const std::string& text);
    mutable std::once_flag toTraditionalOpened_;
    mutable void* toTraditional_ = nullptr;
    void* toSimplified_ = nullptr;
};

}  // namespace zorath
