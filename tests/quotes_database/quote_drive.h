// Drive C with the quote database folders, for the file format tests.
#pragma once

#include "scratch_drive.h"

using kqtest::field;
using kqtest::le16;
using kqtest::le32;

class QuoteDrive : public kqtest::ScratchDrive {
protected:
    QuoteDrive() : ScratchDrive("kq-quotes", {"kq_daten/muenchen/protokol", "kq_daten/depot"}) {}
};
