#pragma once
// The pages of the four kinds that show text: digit, text, message and
// clock. They share the font block ("Double", "Small Font", "Reverse",
// "Outline"); the small font excludes double size, so choosing one clears
// the other.
#include "dialogs/TagPaneModel.h"

namespace orx {

class CTextLikeTag;
class CDigitTag;
class CTextTag;
class CMessageTag;
class CClockTag;

class TextLikePaneModel : public TagPaneModel {
 protected:
  TextLikePaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt);
  // The font block; the message tag has no small font.
  void AddFontFields(std::vector<FormField>& out, bool smallFont) const;
  // Handles the font block's keys; kUnknownField for any other.
  virtual EditAnswer ApplyFontField(const FormField& field, const std::string& value);
  CTextLikeTag& TextLike() const;
};

class DigitPaneModel : public TextLikePaneModel {
 public:
  DigitPaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt);

 protected:
  void AddKindFields(std::vector<FormField>& out) const override;
  EditAnswer ApplyKindField(const FormField& field, const std::string& value) override;

 private:
  CDigitTag& Digit() const;
};

class TextPaneModel : public TextLikePaneModel {
 public:
  static constexpr int kMaxTextCharacters = 24;
  TextPaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt);

 protected:
  void AddKindFields(std::vector<FormField>& out) const override;
  EditAnswer ApplyKindField(const FormField& field, const std::string& value) override;
  EditAnswer ApplyFontField(const FormField& field, const std::string& value) override;

 private:
  CTextTag& Text() const;
};

class MessagePaneModel : public TextLikePaneModel {
 public:
  // The button that opens the tag's "Message Edit" dialog.
  static constexpr const char* kMessageEditKey = "message_edit";
  MessagePaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt);

 protected:
  void AddKindFields(std::vector<FormField>& out) const override;
  EditAnswer ApplyKindField(const FormField& field, const std::string& value) override;
};

class ClockPaneModel : public TextLikePaneModel {
 public:
  ClockPaneModel(CTag& tag, const PaneContext& ctx, Prompt& prompt);

 protected:
  void AddKindFields(std::vector<FormField>& out) const override;
  EditAnswer ApplyKindField(const FormField& field, const std::string& value) override;
};

}  // namespace orx
