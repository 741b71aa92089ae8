// The report tests' PDF reader, built into this test program as well.
#include "tests/core/report/PdfProbe.cpp"
