#pragma once

#include "state/appstate.h"

#include <QString>

#include <array>

class QLabel;
class QWidget;
class Rwini;

constexpr int FeedHeadlines = 13;

// The news and advert panel's controls; the main window owns them. The two
// pictures are labels that stretch their picture to their size.
struct FeedPanel
{
    std::array<QLabel *, FeedHeadlines> Lablinebold{};
    QLabel *Imgbizhi = nullptr;   // news picture, row 13
    QLabel *LabImgText = nullptr; // its caption
    QLabel *ImgAD = nullptr;      // advert picture, row 14
};

// Creates the panel's controls on the main window with their object names
// ("Lablinebold0" to "Lablinebold12", "Imgbizhi", "LabImgText", "ImgAD"),
// fonts and sizes, and the pictures at their places.
FeedPanel CreateFeedPanel(QWidget *parent);

// Puts the feed table on the panel: captions, colours, bold flags and
// headline positions, then the news and advert pictures. A downloaded
// picture that does not load is replaced by the shipped one and its link by
// a page of the product web site (written into the table); while the
// default feed is shown, the default feed's own pictures are used.
void ShowFeed(AppState &state, Rwini &ini, const QString &programFolder, const QString &webHost, FeedPanel &panel);
