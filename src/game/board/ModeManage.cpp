// The life of the per-game board object, the loading of a game's bank and pool, and its records and counters.

#include "game/board/ModeManage.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Singleton.h"
#include "game/board/BlockSp.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardTypes.h"
#include "game/board/ChoseWordMenu.h"
#include "game/model/DataManagement.h"

#include <chrono>
#include <fmt/format.h>

namespace mirvo {
namespace {

/// A question id is two digits of category (its bank), three of group and four of serial.
constexpr int kBankDivisor = 10'000'000;
/// The first row of group 001 of a bank, the rows the pools are drawn from.
constexpr int kGroupOneBase = 10'000;
constexpr int kTutorialBank = 97;
constexpr int kRoadBank = 98;
constexpr char kRedEnvelopeBankFile[] = "data/data_99.xml";
constexpr char kTicketBankFile[] = "data/data_999.xml";
/// The growth road's school played from the competition's red-envelope bank.
constexpr int kCompetitionSchool = 100;
constexpr int kLevelsPerSchoolDivisor = 10'000;
constexpr int kDuelPoolRows = 20;
constexpr int kDuelPoolSerials = 1000;
constexpr int kCompetitionPoolRows = 20;
constexpr int kFirstCompetitionRow = 990'010'001;
constexpr int kCompetitionSchoolPoolRows = 7;
constexpr int kFirstRoadRow = 980'010'001;
constexpr char kStarTableFile[] = "gamedata/pvepingfen.plist";

std::unique_ptr<ModeManage> s_instance;
bool s_endsWithSingletons = false;

std::shared_ptr<const XmlTable> noBank() {
    static const auto empty = std::make_shared<const XmlTable>();
    return empty;
}

/// Reads a bank file, found as every data file is, so that a downloaded bank stands before the packaged one.
XmlTable readBank(const std::string& name) {
    XmlTable table;
    const auto path = FileUtils::getInstance()->fullPath(name);
    if (path.empty()) {
        log::warning("The question bank {} is missing", name);
        return table;
    }
    ReadFileTest(path.string().c_str(), table);
    return table;
}

/// A bank parsed once a process and shared from the store's cache afterwards; a missing file is cached empty.
std::shared_ptr<const XmlTable> cachedBank(int bank) {
    QuestionBankCache& cache = DataManagement::getInstance()->GetQuestionList();
    if (auto table = cache.find(bank)) {
        return table;
    }
    return cache.insert(bank, readBank(fmt::format("data/data_{}.xml", bank)));
}

std::int64_t nowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

ModeManage::ModeManage(Key)
    : m_Hang(kPanelRows), m_Lie(kPanelColumns), m_QuestionXmlMap(noBank()), m_CanBeUsedItemNum(kUsableItemsPerGame) {}

ModeManage::~ModeManage() = default;

ModeManage* ModeManage::getinstance() {
    if (!s_instance) {
        s_instance = std::make_unique<ModeManage>(Key{});
        if (!s_endsWithSingletons) {
            // The cells it shares must go before the engine that they belong to.
            s_endsWithSingletons = true;
            detail::onDestroySingletons([] {
                s_instance.reset();
                s_endsWithSingletons = false;
            });
        }
        // Stored before loading, so that whatever loading reaches finds the object being loaded.
        s_instance->LoadData();
    }
    return s_instance.get();
}

ModeManage* ModeManage::existingInstance() {
    return s_instance.get();
}

void ModeManage::destoryModeManage() {
    if (s_instance.get() == this) {
        s_instance.reset();
    }
}

int ModeManage::questionIdAt(std::size_t position) {
    const auto& ids = DataManagement::getInstance()->questionlist_vec;
    return position < ids.size() ? ids[position] : 0;
}

// ---- Loading ----

void ModeManage::LoadData() {
    const std::int64_t started = nowMilliseconds();
    DataManagement& store = *DataManagement::getInstance();
    if (!store.questionlist_vec.empty()) {
        store._topicType = store.questionlist_vec.front() / kBankDivisor;
    }
    if (store.getIsNewbieGuide()) {
        store._topicType = kTutorialBank;
    }

    switch (store.GetGameMode()) {
    case GAME_PVP:
        m_QuestionXmlMap = cachedBank(store._topicType);
        LoadpvpData();
        break;
    case GAME_FD:
        // The competition's banks may be downloaded anew for each session, so they are never cached.
        m_QuestionXmlMap = std::make_shared<const XmlTable>(
            readBank(store.GetFDMode() == FD_HONGBAO ? kRedEnvelopeBankFile : kTicketBankFile));
        LoadFDData();
        break;
    case GAME_PVE:
        if (store._pveLevelBase / kLevelsPerSchoolDivisor == kCompetitionSchool) {
            m_QuestionXmlMap = std::make_shared<const XmlTable>(readBank(kRedEnvelopeBankFile));
        } else {
            m_QuestionXmlMap = cachedBank(kRoadBank);
        }
        LoadPVEData();
        break;
    default:
        break;
    }
    log::debug("Loaded the board of mode {} in {} ms: {} questions, a pool of {}",
               static_cast<int>(store.GetGameMode()), nowMilliseconds() - started, m_QuestionXmlMap->size(),
               m_WordVec.size());
}

void ModeManage::LoadpvpData() {
    const int bankBase = DataManagement::getInstance()->_topicType * kBankDivisor + kGroupOneBase;
    if (DataManagement::getInstance()->getIsNewbieGuide()) {
        for (int serial = 1; serial <= 3; ++serial) {
            PushbackWord(bankBase + serial);
        }
        return;
    }
    // The answers of other questions of the topic serve as distractors; a draw may repeat or find no row.
    for (int draw = 0; draw < kDuelPoolRows; ++draw) {
        PushbackWord(bankBase + random().next() % kDuelPoolSerials);
    }
}

void ModeManage::LoadFDData() {
    const std::vector<int> ids = DataManagement::getInstance()->questionlist_vec;
    for (const int id : ids) {
        PushbackWord(id);
    }
    for (int k = 0; k < kCompetitionPoolRows; ++k) {
        PushbackWord(kFirstCompetitionRow + k);
    }
}

void ModeManage::LoadPVEData() {
    DataManagement& store = *DataManagement::getInstance();
    const int school = store._pveLevelBase / kLevelsPerSchoolDivisor;
    const std::string schoolKey = std::to_string(school);
    const std::string levelKey = std::to_string(store._pveLevelIndex);

    const auto foundSchool = store.GetTimuList().find(schoolKey);
    static const Value kNone;
    const Value& schoolEntry = foundSchool == store.GetTimuList().end() ? kNone : foundSchool->second;
    const Value& levelEntry = schoolEntry[levelKey];
    if (!schoolEntry.isMap() || !levelEntry.isMap()) {
        log::warning("The level table holds no level {} in school {}", levelKey, schoolKey);
    }

    // Whatever a game left behind unfinished is no part of this level.
    store.ClearQuestlist();
    const ValueMap& level = levelEntry.asMap();
    for (std::size_t i = 0; i < level.size(); ++i) {
        const Value& id = levelEntry[fmt::format("question_id_{}", i)];
        if (id.isNull()) {
            log::warning("Level {} of school {} has no question {}", levelKey, schoolKey, i);
            continue;
        }
        store.questionlist_vec.push_back(id.asInt());
    }
    SetTotalTimu(static_cast<int>(store.questionlist_vec.size()));

    const int levels = static_cast<int>(schoolEntry.asMap().size());
    for (int j = 0; j < levels; ++j) {
        if (school == kCompetitionSchool) {
            // This school is played as the competition is, and the rest of the game reads it so.
            for (int k = 0; k < kCompetitionSchoolPoolRows; ++k) {
                store.SetGameMode(GAME_FD);
                PushbackWord(kFirstCompetitionRow + k);
            }
        } else {
            PushbackWord(kFirstRoadRow + j);
        }
    }
}

// ---- Answers and game end ----

const ValueMap& ModeManage::GetPvePingfenMap() {
    // Read once a game: the score bar asks on every step of its run.
    if (m_PvePingfenMap.empty()) {
        m_PvePingfenMap = FileUtils::getInstance()->readDictionary(kStarTableFile);
    }
    return m_PvePingfenMap;
}

void ModeManage::GameEnd() {
    m_WordVec.clear();
    m_RandwordVec.clear();
    m_BlockVec.clear();
    m_AllBlockVec.clear();
    m_ChosenBlockVec.clear();
    m_IsSliding = false;
    m_ChosedVec.clear();
    m_chooseWordManage.clear();
    m_chooseWordManage_kalep.clear();
    m_chooseWordManage_delvo.clear();
    m_ChoseWordMenuVec.clear();
    DataManagement::getInstance()->ClearQuestlist();
}

// ---- Records and counters ----

void ModeManage::SetchooseWordManage(int buttonIndex, int markNum, int answerId) {
    m_chooseWordManage.try_emplace(answerId, std::map<int, int>{{buttonIndex, markNum}});
}

void ModeManage::PvpmodeEraseWord() {
    m_chooseWordManage.clear();
}

void ModeManage::SetCanBeUsedItemNum(int count) {
    m_CanBeUsedItemNum = count;
    if (DataManagement::getInstance()->GetGameMode() != GAME_PVE && count <= 0) {
        boardHost().CanNotBeUsedDaoshi();
    }
}

} // namespace mirvo
