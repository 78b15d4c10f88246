#pragma once
// Loading a statement-list file into the program store.

namespace shell {

// Asks for a file name, reads and checks the file into the store, and rewrites it in normalised form when
// lines were corrected on the way. Leaves STATUS at 1 when a usable list is loaded.
void GET_AWL();

}  // namespace shell
