#pragma once

#include "logic/feed/panelpictures.h"
#include "state/feeditem.h"
#include "ui/clicklabel.h"

#include <QString>

#include <array>

class QWidget;

// The news and advert panel on the main window: thirteen headlines, the news
// picture with its caption, and the advert. Each is a link the user clicks;
// the two pictures stretch what they show to their size.
struct FeedPanel
{
    std::array<ClickLabel *, FeedHeadlineRows> Lablinebold{};
    ClickLabel *Imgbizhi = nullptr;   // news picture, row 13
    ClickLabel *LabImgText = nullptr; // its caption
    ClickLabel *ImgAD = nullptr;      // advert picture, row 14

    // The headlines in order, then the news picture, its caption and the
    // advert: for wiring that treats every link on the panel alike.
    std::array<ClickLabel *, FeedHeadlineRows + 3> Controls() const;
};

// Builds the panel on the main window, as the user sees it before any feed
// is shown: the controls named "Lablinebold0" to "Lablinebold12", "Imgbizhi",
// "LabImgText" and "ImgAD", each in its place with its font and the hand
// cursor. They keep mouse moves and presses to themselves, so the window
// beneath neither drags nor drops their link look; which object watches them
// and what a click opens is the window's business.
FeedPanel CreateFeedPanel(QWidget *parent);

// Puts the feed table on the panel: captions, colours, bold flags and
// headline positions, then the news and advert pictures chosen for it
// (ChoosePanelPictures).
void ShowFeed(const FeedTable &items, const PanelPictures &pictures, FeedPanel &panel);
