#pragma once
// Device areas and address syntax of the Norvik NX PLC family, shared by the
// NX series driver and the NX Link-S driver (the link module reaches the same
// devices, only over a fixed serial format).
//
// Address texts, by area:
//   X, Y          bit devices numbered in hexadecimal (X1F)
//   M, L, T, C    bit devices numbered in decimal (M100)
//   D (bits)      a bit of a data register: "<word>.<bit>" (D100.F)
//   D, TN, CN, SD word devices numbered in decimal
//   W             link registers numbered in hexadecimal (W1A0)
//   D, W (dword)  two registers from an even start
// Valid texts are normalised to upper case without leading zeros.
//
// Stored form: eight hexadecimal digits, the area code (2) and the word offset
// (6). A bit device is stored as the word that holds it plus the bit number
// the editor keeps beside the stored form, which is how the panel reads bits.
#include <cstddef>
#include <cstdint>

#include "PlcDriverAbi.h"

namespace nx {

// Results of ValidCheck and BuildDownAddr (0 = valid).
enum Result : int32_t {
  kOk = 0,
  kUnknownArea = 1,
  kSyntax = 2,
  kOutOfRange = 3,
  kOddStart = 4,
  kBadStoredForm = 5,
};

uint16_t GetTypeAreaList(uint32_t dataType, OrxPlcAreaName* list);
int32_t GetAreaReadOnly(uint32_t dataType, const char* area, int32_t* readOnly);
int32_t ValidCheck(uint32_t dataType, const char* area, char* address);
int32_t BuildDownAddr(uint32_t dataType, const char* area, const char* address,
                      uint16_t* bitNumber, char* stored);
int32_t BuildUpAddr(uint32_t dataType, const char* stored, char* area, char* address,
                    uint16_t bitNumber);
int32_t GetDefaultAddr(uint32_t dataType, uint32_t one, char* area, char* address);

}  // namespace nx
