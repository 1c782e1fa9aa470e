#pragma once
// The reader list window and its operations on the line.
namespace admin {

// Sets every listed reader's clock to the PC's: on the open reader list, or
// on the list as the window builds it at its opening when it is not open.
void SynchronizujCzytniki();

} // namespace admin
