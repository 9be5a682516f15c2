// The click responses table and the one handler that plays a row of it.
#include "responses/click_responses.h"

#include <array>
#include <optional>
#include <string_view>

#include "platform/platform.h"
#include "scene/text_layout.h"

namespace zelkoria::responses {

using scene::ObjectName;

namespace {

struct ClickResponse {
  ObjectName object;
  std::optional<std::string_view> message;  // UTF-8
  bool wayOut;
};

constexpr std::array<ClickResponse, 7> kClickResponses{{
    {ObjectName::Label2, "だからここクリックしても無駄だって（笑）", false},
    {ObjectName::Label3, "無駄無駄（笑）", false},
    {ObjectName::Label4, "画面は綺麗かな？", false},
    {ObjectName::Label5, "感想メール欲しいなｗ", false},
    {ObjectName::Picture1,
     "俺は遺伝子操作によってうまれた龍だ、どこかにここから出るアイテムがあるはずだ・・・"
     "探してみろ・・・そして俺を始末してくれ",
     false},
    {ObjectName::Label1, "おめでとう！貴方は脱出に成功しました！！", true},
    {ObjectName::Command1, std::nullopt, true},
}};

// nullptr for the lines, which take no clicks.
const ClickResponse* FindResponse(ObjectName object) {
  for (const ClickResponse& response : kClickResponses) {
    if (response.object == object) return &response;
  }
  return nullptr;
}

}  // namespace

bool RespondToClick(ObjectName object) {
  const ClickResponse* response = FindResponse(object);
  if (response == nullptr) return false;
  if (response->message) platform::ShowMessage(scene::WrapMessage(*response->message));
  return response->wayOut;
}

}  // namespace zelkoria::responses
