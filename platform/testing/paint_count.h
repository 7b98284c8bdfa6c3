// Counts the paint events each widget receives and the area they cover, so that a test can
// tell what a change painted again.
#pragma once

#include <QImage>
#include <QObject>
#include <QRegion>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace platform::testing {

class PaintCount : public QObject {
public:
    PaintCount();  // counts from now on, for every widget of the application
    ~PaintCount() override;
    void clear();
    int events(const QWidget* widget) const;
    QRegion area(const QWidget* widget) const;  // everything its paint events covered
    std::vector<const QWidget*> painted() const;
    int total() const;
    std::vector<std::string> names() const;  // class and object name of each widget painted, to tell in a failure

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Paints {
        int events = 0;
        QRegion area;
        std::string name;
    };
    std::map<const QObject*, Paints> paints_;
};

// What the screen shows of a widget now, from its window's picture, and what the window shows
// there when it is painted whole, with everything beneath the widget: equal when painting only
// what changed left the picture as it should be.
QImage shownPicture(const QWidget* widget);
QImage wholePicture(const QWidget* widget);

}  // namespace platform::testing
