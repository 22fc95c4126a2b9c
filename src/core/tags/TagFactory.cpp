/*
 * Turns a tag kind code into a new tag of that kind, carrying the kind's defaults. A code outside
 * the fifteen kinds gives null, so a caller must check the result before using it.
 */
#include "tags/TagFactory.h"

#include "tags/CBitmapTag.h"
#include "tags/CButtonTag.h"
#include "tags/CCircleTag.h"
#include "tags/CClockTag.h"
#include "tags/CDigitTag.h"
#include "tags/CGraphTag.h"
#include "tags/CLampTag.h"
#include "tags/CLineTag.h"
#include "tags/CMessageTag.h"
#include "tags/CMobileTag.h"
#include "tags/CMotorTag.h"
#include "tags/CPieTag.h"
#include "tags/CRectTag.h"
#include "tags/CTextTag.h"

namespace orx {

std::unique_ptr<CTag> CreateTag(int kind) {
  if (!IsValidTagKind(kind)) return nullptr;
  switch (kind) {
    case kTagDigit:
      return std::make_unique<CDigitTag>();
    case kTagMessage:
      return std::make_unique<CMessageTag>();
    case kTagText:
      return std::make_unique<CTextTag>();
    case kTagClock:
      return std::make_unique<CClockTag>();
    case kTagPie:
      return std::make_unique<CPieTag>();
    case kTagBar:
    case kTagTrend:
      // Bar and trend share one class, and the kind passed in tells it which of the two it is:
      // code 7 makes a bar graph, code 8 a trend.
      return std::make_unique<CGraphTag>(static_cast<TagKind>(kind));
    case kTagLamp:
      return std::make_unique<CLampTag>();
    case kTagButton:
      return std::make_unique<CButtonTag>();
    case kTagRotate:
      return std::make_unique<CMotorTag>();
    case kTagMove:
      return std::make_unique<CMobileTag>();
    case kTagImage:
      return std::make_unique<CBitmapTag>();
    case kTagRect:
      return std::make_unique<CRectTag>();
    case kTagLine:
      return std::make_unique<CLineTag>();
    case kTagCircle:
      return std::make_unique<CCircleTag>();
    default:
      return nullptr;
  }
}

}  // namespace orx
