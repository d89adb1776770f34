#pragma once

namespace korvale {

// Clears the upper halves of the processor's vector registers when it has them (x86-64 with
// AVX); elsewhere it does nothing. The numeric loops are built for every x86-64, so their
// conversions between Single and Double are legacy SSE instructions, and some processors
// run those two to three times slower while the upper halves still hold what earlier 256-bit
// code left there (Qt's string hashing is such code, and runs before almost every
// calculation). Each numeric loop calls this on entry: one instruction, the same code and
// the same IEEE results on every processor.
void ClearUpperVectorState();

} // namespace korvale
