#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "tables/Value.h"

#include <string>

namespace mirvo {

class Label;
class Node;

/// The texts of the announcement being laid out.
struct newAnnouncement_Data {
    std::string m_title;
    std::string m_message;
    std::string m_time;
};

/// The announcement board over the main menu: every announcement of the operator's list, its headline on a blue
/// plate and its paragraphs below, in one column that the finger drags up and down and that glides on. Its
/// button closes it and, while today's sign-in waits to be collected, opens the sign-in board.
class newAnnouncementLayer : public Layer {
public:
    static constexpr int kRingTag = 101;
    static constexpr int kSignInZ = 222;
    static constexpr char kGotItCaption[] = "知道了";
    /// The layout's cell: its height, at whose top the view's top stands at rest.
    static constexpr float kCellHeight = 960;

    static Handle<newAnnouncementLayer> create();

    /// Reads the announcement file and lays it out; without the file the board keeps its turning ring.
    void TongGuoPlistShowMessage();
    /// Lays every announcement into the cell, from the top down.
    void AddcellMessage(Node& cell);
    /// One paragraph below `y`; gives the y just below it.
    float CountOnlyoneMessageShowLow(Node& node, const std::string& text, int paragraph, float y);
    /// The headline's plate.
    void activityaddS9Sprite(int kind, Node& node, Vec2 position, Size size);
    /// One step of the dragging and gliding.
    void update(float seconds) override;
    /// Closes the board; the sign-in board follows while a sign-in waits.
    void backMenuCallBack(MenuItem& sender);

    /// Where the column stands: 0 at rest at its top, up to the height it exceeds the view by.
    float scrollPosition() const { return m_scrollY; }
    float upperBound() const;
    Node* cell() const { return m_cell; }

private:
    bool init();

    newAnnouncement_Data m_entry;
    int m_announcementNum = 0;
    int m_messageNum = 0;
    /// The file's root dictionary.
    Value m_plist;
    Node* m_container = nullptr;
    Node* m_cell = nullptr;
    float m_scrollSpeed = 0;
    float m_glideFactor = 0.97f;
    Vec2 m_textOrigin;
    /// The height of the laid-out text.
    float m_contentTotal = 0;
    float m_scrollY = 0;
};

} // namespace mirvo
