#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "tables/Value.h"

#include <string>

namespace mirvo {

class DigitLabel;
class Label;
class Sprite;

/// The delivery form of an exchange: a QQ number twice for Q coins, a phone number twice for phone credit, or
/// name, phone, postcode and address for goods. It checks what was typed, writes it as the JSON object that the
/// server keeps with the order, asks once more and sends the exchange.
class ExchangeBord : public Layer {
public:
    static constexpr int kCloseTag = 1;
    static constexpr int kConfirmTag = 1;
    static constexpr int kCancelTag = 2;
    static constexpr char kMissingText[] = "仔细看看,有信息没填呢~";
    static constexpr char kMismatchText[] = "信息不一致可不行哦~";
    static constexpr char kShortText[] = "真遗憾,兑换卷不足哟~";

    ExchangeBord();
    /// The form for a piece of goods of the kind (6, 7 or 8) and its cost in tickets.
    static Handle<ExchangeBord> createExchengeTipFrame(int type, int commodityId, std::int64_t price);

    /// The exchange button (tagged with the kind) and the close button.
    void ExchangeCallBack(MenuItem& sender);
    /// Checks the entries and, when they pass, writes the details and asks for confirmation.
    void ProduceJson(int type);
    void isSureExchange();
    void buttonCallBack(MenuItem& sender);
    void MessageCallBack(const Value& object);

    const std::string& json() const { return m_json; }

private:
    bool InitTheExchangeTip(int type, int commodityId, std::int64_t price);
    void addField(int kind, const char* label, float labelY, float boxY);
    void showTip(const char* text);

    int m_commodityId = 0;
    std::int64_t m_price = 0;
    Label* m_addressLabel = nullptr;
    DigitLabel* m_ticketDigits = nullptr;
    Sprite* m_background = nullptr;
    std::string m_json;
};

} // namespace mirvo
