// The n best sentences of a lattice the decoder has searched forward, found
// as libime's decoder finds them: a best-first search back from the end,
// each word's predecessors ranked by the best path into them plus the score
// of the word after them.
//
// libime scores the word after every predecessor as soon as the word is
// reached, hundreds of language-model look-ups a key, though only the few
// predecessors that can still make one of the n best are ever taken. Here a
// predecessor waits in the queue under the most its score could be (the
// model's part at most 0, a log of a probability) and is scored when it
// comes to the top; it then goes back in with its score. The sentences and
// their order are the same; should the model ever give a word a positive
// score, the search is run again scoring every predecessor at once.
#pragma once

#include <libime/core/lattice.h>
#include <libime/core/languagemodel.h>
#include <libime/core/segmentgraph.h>

#include <vector>

namespace zorath {

// `max`: how far below the best a sentence may score and still be listed;
// `min`: the least a word may score after a predecessor other than the
// sentence's start (the decoder's own parameters).
std::vector<libime::SentenceResult> bestSentences(const libime::Lattice& lattice, const libime::SegmentGraph& graph,
                                                  const libime::LanguageModelBase& model, size_t nbest, float max,
                                                  float min);

}  // namespace zorath
