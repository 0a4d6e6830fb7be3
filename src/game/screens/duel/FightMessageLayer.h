#pragma once

#include "engine/Layer.h"
#include "engine/TableView.h"
#include "game/model/MailRecords.h"
#include "game/screens/duel/DuelTopics.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace mirvo {

class Label;

class MenuItem;
class Scene;

/// The challenge inbox: the player's duel mails in three sections, challenges received, refusals of the player's
/// own challenges, and unread results of duels answered by mail. A tap on a mail opens its row with the buttons of
/// its kind (FightMessageLayerActions.cpp): accept or refuse a challenge, challenge again or drop a refusal,
/// challenge again or read a result, and read all results at once.
///
/// The rows show the data store's three maps as they are at each reload. An open row remembers its mail by id, so
/// that a mail pushed meanwhile cannot make a button act on another one.
class FightMessageLayer : public Layer, public TableViewDataSource, public TableViewDelegate {
public:
    /// The row kinds.
    enum MailType : int { kReceived = 0, kResult = 1, kRefusal = 2 };
    /// What the inbox says while it holds nothing.
    static constexpr char kEmptyText[] = "暂时还没有对战信息";

    static Handle<FightMessageLayer> create();
    /// A new scene holding a new inbox.
    static Handle<Scene> createScene();

    void onEnter() override;
    void onExit() override;
    /// Waits for the server's answer to an accept or a refusal, once a frame.
    void update(float seconds) override;

    // The list.
    int numberOfCells(TableView& table) override;
    Size cellSize(TableView& table, int index) override;
    Handle<TableViewCell> cellAt(TableView& table, int index) override;
    void cellTouched(TableView& table, TableViewCell& cell) override;
    void scrollViewDidScroll(ScrollView& view) override;

    /// The buttons of the rows, by their tags.
    void ButtonEnd(MenuItem& sender);
    /// Starts the recorded duel of the accepted challenge.
    void GotoGameScene();

    int selectedRow() const { return _selectedRow; }
    TableView* table() const { return _tableView.get(); }

    // The rows' tags.
    static constexpr int kMailRowTag = 1;
    static constexpr int kRefusalTitleTag = 1000;
    static constexpr int kReceivedTitleTag = 2000;
    static constexpr int kResultTitleTag = 3000;
    static constexpr int kReadAllRowTag = 4000;
    // The buttons' tags.
    static constexpr int kAcceptTag = 100;
    static constexpr int kRefuseTag = 200;
    static constexpr int kRefusalAgainTag = 300;
    static constexpr int kDropRefusalTag = 400;
    static constexpr int kCatcherTag = 500;
    static constexpr int kReadAllTag = 600;
    static constexpr int kResultAgainTag = 700;
    static constexpr int kReadResultTag = 800;
    static constexpr int kBackTag = 200;

    /// The wisdom that a duel result brings: 5 for a win, 1 for a loss, 3 for a draw, decided by the first entry
    /// of another player; 0 without one.
    static int resultWisdom(const PKMailData& mail, std::uint32_t ownId);

private:
    /// What one row of the table is.
    struct Row {
        int titleTag = 0; ///< one of the title tags, or 0 for a mail row
        MailType kind = kReceived;
        int position = 0; ///< within its section
    };
    /// The mail that the open row shows.
    struct OpenMail {
        MailType kind = kReceived;
        std::uint64_t mailId = 0;
    };

    bool init();
    void initDisplay();
    Row rowAt(int index) const;
    static std::map<int, PKMailData>& mailsOf(MailType kind);
    /// The open row's mail while it is still in its map.
    std::optional<PKMailData> openMail() const;
    /// Takes a mail out of its map by id; false when it is gone.
    static bool takeOut(MailType kind, std::uint64_t mailId);
    void CreateTitleCellView(TableViewCell& cell, int tag, const std::string& text);
    void CreateCellView(TableViewCell& cell, int index, const PKMailData& mail, MailType kind);
    void addRowButtons(TableViewCell& cell, MailType kind, Size picture);
    /// Closes any open row and shows the maps as they are now.
    void reload(bool keepOpen = false);

    // The actions.
    void accept(const PKMailData& mail);
    void refuse(const PKMailData& mail);
    void challengeAgain(const PKMailData& mail, MailType kind);
    void dropRefusal(const PKMailData& mail);
    void readResult(const PKMailData& mail);
    void readAllResults();
    /// The live duel of an accepted challenge: the matching screen waits for the server's start.
    void startLiveDuel();

    std::vector<DuelTopic> _topics;
    Handle<TableView> _tableView;
    Label* _emptyLabel = nullptr;
    int _selectedRow = -1;
    std::optional<OpenMail> _openMail;
    Size _rowSize;
    Size _expandedRowSize;
    float _lastOffsetY = 0;
    float _expandShift = 0;
};

} // namespace mirvo
