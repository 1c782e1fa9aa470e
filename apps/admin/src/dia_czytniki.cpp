#include "dia_czytniki.h"

namespace admin {

// The reader list arrives with the reader store; until then there is no
// reader to set.
void SynchronizujCzytniki() {}

} // namespace admin
