// One composition instance: its parameters, the composer for its input
// method, the words chosen so far and the undo of the last choice.
//
// Key positions from the caller count the engine's buffer: the internal-code
// units of the chosen words, then the remaining keys.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "candidate.h"
#include "composer.h"

namespace zorath {

class Engine;

constexpr size_t kMaxKeys = 60;

class Instance {
public:
    explicit Instance(Engine& engine);
    ~Instance();

    int setParam(const std::string& key, const std::string& value);
    int getParam(const std::string& key, std::string& value) const;

    int start();                           // a fresh composition
    int typeKey(char key);                 // appended
    int editKey(size_t position, char key);  // inserted, or 8: delete before
    int choose(size_t index);
    void armUndo(bool armed) { undoArmed_ = armed; }
    void setContext(std::string text);

    size_t candidateCount();
    bool candidate(size_t index, Candidate& out);
    // The words chosen so far, joined.
    Candidate chosenSoFar() const;

    // Makes the candidates the follow-up words of `word` (UTF-8).
    int associate(const std::string& word);

private:
    void rebuildComposer();
    size_t chosenCodeUnits() const;
    size_t totalKeys() const;

    Engine& engine_;
    int method_;
    bool correction_ = false;
    int plan_ = 1;
    uint32_t fuzzy_ = 0;
    std::unique_ptr<Composer> composer_;
    std::vector<Candidate> chosen_;
    bool undoArmed_ = false;
    std::string context_;
    bool associating_ = false;
    std::vector<Candidate> associations_;
};

}  // namespace zorath
