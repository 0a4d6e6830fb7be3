/*
 * Builds one grid cell as a node that holds a picture, with the label and the rim below that
 * picture, and lets answer cells report themselves to the board during a slide. createPoint runs
 * init, then InitBolckData, then stores the data and scales the picture; the drawing methods need
 * the picture and label made there. After that, update compares the board's slide position with
 * the cell's stored place, while callers set colours, characters and effects.
 */
#include "game/board/BlockSp.h"

#include "engine/Actions.h"
#include "game/board/BoardTypes.h"
#include "game/board/ModeManage.h"
#include "game/kit/EffectManager.h"

namespace mirvo {
namespace {

/// Half the side of the cell picture, which the slide test measures from the cell's centre.
constexpr float kHalfCell = 55;
constexpr int kFlipAnimation = 35;
constexpr int kChosenAnimation = 30;
constexpr float kBlinkStep = 0.05f;
constexpr int kLabelZ = 10;
constexpr int kRimZ = 2;

} // namespace

Handle<BlockSp> BlockSp::createPoint(sInitData data, int kind, float scale) {
    auto cell = std::make_shared<BlockSp>();
    if (!cell->init()) {
        return nullptr;
    }
    cell->InitBolckData(kind);
    cell->m_InitData = std::move(data);
    // The cell node keeps scale 1; the label and the rim hang below the picture and scale with it.
    cell->m_BlockSprite->setScale(scale);
    return cell;
}

bool BlockSp::init() {
    scheduleUpdate();
    m_BlockType = 0;
    m_IsRight = false;
    m_ChoseEffect = nullptr;
    return true;
}

void BlockSp::InitBolckData(int kind) {
    m_BlockSprite = Sprite::create(kDarkCellPicture);
    m_BlockType = kind;
    addChild(m_BlockSprite);

    m_WordLable = Label::create("", kWordFontSize, FontFace::Bold);
    const Size picture = m_BlockSprite->contentSize();
    m_WordLable->setPosition(picture.width / 2, picture.height / 2);
    m_WordLable->setColor(kFreeWhite);
    m_BlockSprite->addChild(m_WordLable, kLabelZ, kWordLabelTag);
}

void BlockSp::update(float) {
    // A background cell leaves the updates at its first frame; init cannot decide this, because
    // InitBolckData sets the kind only after it.
    if (m_BlockType == kBackgroundCell) {
        unscheduleUpdate();
        return;
    }
    ModeManage* board = ModeManage::existingInstance();
    if (m_BlockType != kAnswerCell || !board || !board->GetIsSliding()) {
        return;
    }
    // The place the grid builder gave the cell counts, not where the node is drawn, and the scale does not.
    const Rect area{{m_InitData.Pos.x - kHalfCell, m_InitData.Pos.y - kHalfCell}, m_BlockSprite->contentSize()};
    // With Pos at (300, 400) and a picture of 110 by 110 the area spans (245, 345) to (355, 455).
    // A finger that rests there hands the board the same cell again on every update.
    if (area.contains(board->GetSlidePosition())) {
        board->SetBlockVec(std::static_pointer_cast<BlockSp>(handle()));
    }
}

void BlockSp::BlockSetColor(const Color3B& colour) {
    // The tint itself records the solution: the first call with green only tints the cell, and the
    // next call, whatever its colour, marks it right and leaves it green.
    if (m_BlockSprite->color() == kSolvedGreen) {
        m_IsRight = true;
    } else if (colour == kErrorRed) {
        m_BlockSprite->setTexture(kRedCellPicture);
    } else {
        m_BlockSprite->setTexture(kLightCellPicture);
        m_BlockSprite->setColor(colour);
    }
}

void BlockSp::SetWord(const std::string& character) {
    m_WordLable->setVisible(true);
    m_WordLable->setText(character);
}

void BlockSp::BlockBlink(float, int) {
    m_BlockSprite->stopAllActions();
    // A fade stopped midway would leave the picture partly transparent, so full opacity is
    // restored first.
    m_BlockSprite->setOpacity(255);
    // One blink is four steps of 0.05 s, or 0.2 s, and it runs twice.
    auto once = sequence(fadeOut(kBlinkStep), delayTime(kBlinkStep), fadeIn(kBlinkStep), delayTime(kBlinkStep));
    m_BlockSprite->runAction(repeat(once, 2));
}

void BlockSp::RemoveBlock() {
    removeFromParent();
}

void BlockSp::playFlipEffect() {
    m_BlockSprite->stopAllActions();
    if (auto flip = EffectManager::getInstance()->getAnimate(kFlipAnimation)) {
        m_BlockSprite->runAction(flip);
    }
}

void BlockSp::playChosedEffect() {
    ReMoveChoseEffect();
    m_ChoseEffect = Sprite::create();
    const Size picture = m_BlockSprite->contentSize();
    m_ChoseEffect->setPosition(picture.width / 2, picture.height / 2);
    m_BlockSprite->addChild(m_ChoseEffect, kRimZ);
    // Without an animation the empty rim sprite still stays, so HasChoseEffect is true either way.
    if (auto rim = EffectManager::getInstance()->getAnimate(kChosenAnimation)) {
        m_ChoseEffect->runAction(repeatForever(rim));
    }
}

void BlockSp::ReMoveChoseEffect() {
    // The early return also protects the picture: a cell without a rim keeps its red or dark
    // texture.
    if (!m_ChoseEffect) {
        return;
    }
    m_ChoseEffect->stopAllActions();
    m_ChoseEffect->removeFromParent();
    m_BlockSprite->setTexture(kLightCellPicture);
    m_ChoseEffect = nullptr;
}

} // namespace mirvo
