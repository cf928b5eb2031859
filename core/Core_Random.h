#ifndef QUILL_CORE_RANDOM_H
#define QUILL_CORE_RANDOM_H

namespace Core {

// rand() cut to 15 bits: 0..32767 whatever RAND_MAX is, so code that divides
// by 32767 gets 0..1.
int Rand15();

} // namespace Core

#endif
