#pragma once
// The 30 rows of a text page as a list for the preprocessor, so that each row's
// named handler is declared and bound once: VANTREL_SLOT_ROWS(X) expands to
// X(01) X(02) ... X(30). The digits paste into names (list_Button##NN##Click)
// and 1##NN - 100 gives the row number.
#define VANTREL_SLOT_ROWS(X)                                                                           \
  X(01) X(02) X(03) X(04) X(05) X(06) X(07) X(08) X(09) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) \
  X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30)

#define VANTREL_SLOT_ROW_NUMBER(NN) (1##NN - 100)
