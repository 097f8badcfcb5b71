/*
 * Draws one card image as a child widget of a window's client, turned and faded as its owner view
 * asks. The widget is a square whose side is the diagonal of the image rectangle, so the image
 * fits inside it at any rotation. paintEvent scales the image to the widget, turns it about its
 * own centre and draws the bitmap, darkened or made transparent when asked. The setters read the
 * owner's rectangle and rotation first and then do the widget work through runOnGuiThread.
 * Geometry, rotation and alpha animations are held one at a time in m_animation; each records its
 * end values as targets, and the finished slots settle the widget on them.
 */
#include "vordix/windows/WinImageView.h"

#include "vordix/Bitmap.h"
#include "vordix/Fenster.h"
#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/GuiThread.h"
#include "vordix/windows/WinBitmap.h"
#include "vordix/windows/WinFenster.h"

#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include <cmath>

namespace {
// At or above this alpha, the bitmap is drawn as it is, with no copy.
constexpr float kOpaque = 0.9999f;
// Semi-transparent black laid over shaded cards.
const QColor kShade(0, 0, 0, 83);

QPropertyAnimation* makeAnimation(QObject* target, const char* property, const QVariant& from, const QVariant& to,
                                  int durationMs)
{
    auto* animation = new QPropertyAnimation(target, property);
    // A negative duration is clamped to 0, which finishes at once.
    animation->setDuration(std::max(0, durationMs));
    animation->setEasingCurve(QEasingCurve::InQuad);
    animation->setStartValue(from);
    animation->setEndValue(to);
    return animation;
}

QRect toQRect(const RECTANGLE& r) { return QRect(r.x, r.y, r.width, r.height); }
} // namespace

WIN_IMAGEVIEW::WIN_IMAGEVIEW(VORDIX_IMAGEVIEW* owner)
    : QWidget(nullptr)
    , m_owner(owner)
    , m_rotation(owner ? owner->rotation() : 0.0f)
{
    // Cards are no click targets of their own: the window under them
    // finds the card by position.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Starts hidden; setViewVisible or animateVisibility shows it.
    QWidget::setVisible(false);
}

// Stops a running animation so that its finished slot cannot reach a destroyed widget.
WIN_IMAGEVIEW::~WIN_IMAGEVIEW() { stopAnimation(); }

// The square holds the rectangle turned to any angle: its side is the rectangle's diagonal,
// centred on the rectangle. A 60 by 80 card gives d = 100 and offset (20, 10), so the square is
// 100 by 100 at x - 20, y - 10; offset is where the unturned image sits inside it.
QRect WIN_IMAGEVIEW::squareFor(const RECTANGLE& rect, QPointF* offset)
{
    const int d = static_cast<int>(std::sqrt(double(rect.width) * rect.width + double(rect.height) * rect.height));
    const int ox = (d - rect.width) / 2;
    const int oy = (d - rect.height) / 2;
    if (offset)
        *offset = QPointF(ox, oy);
    return QRect(rect.x - ox, rect.y - oy, d, d);
}

WIN_IMAGEVIEW* WIN_IMAGEVIEW::widgetOf(const VORDIX_IMAGEVIEW* view)
{
    // Null when the view is null or its implementor is not this widget class.
    return view ? dynamic_cast<WIN_IMAGEVIEW*>(view->implementor().get()) : nullptr;
}

void WIN_IMAGEVIEW::setRotation(float degrees)
{
    // An equal value changes nothing and schedules no repaint.
    if (degrees == m_rotation)
        return;
    m_rotation = degrees;
    QWidget::update(); // an animation that only turns must still be seen
}

void WIN_IMAGEVIEW::setAlpha(float alpha)
{
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    QWidget::update();
}

void WIN_IMAGEVIEW::attachTo()
{
    // A view with no owner or window, or whose window is not a WIN_FENSTER, stays unattached.
    VORDIX_FENSTER* window = m_owner ? m_owner->parentWindow() : nullptr;
    auto* platformWindow = window ? dynamic_cast<WIN_FENSTER*>(window->implementor().get()) : nullptr;
    if (!platformWindow)
        return;
    runOnGuiThread([&] {
        ClientFenster* client = platformWindow->clientWidget();
        if (client)
            attachToClient(client, client->inputView());
    });
}

void WIN_IMAGEVIEW::attachToClient(QWidget* client, QWidget* inputView)
{
    // The reference view is looked up before the GUI-thread work. The card is stacked under the
    // input view last, so it never lies above it.
    WIN_IMAGEVIEW* reference = widgetOf(m_owner ? m_owner->referenceView() : nullptr);
    runOnGuiThread([&] {
        QWidget::setParent(client);
        if (reference && reference != this)
            stackUnder(reference);
        if (inputView)
            stackUnder(inputView);
    });
}

void WIN_IMAGEVIEW::setGeometry()
{
    if (!m_owner)
        return;
    // The rectangle and rotation are read from the owner on the calling thread, then applied on
    // the GUI thread.
    const RECTANGLE rect = m_owner->rectangle();
    const float rotation = m_owner->rotation();
    QPointF offset;
    const QRect square = squareFor(rect, &offset);
    runOnGuiThread([&] {
        // A set geometry cancels any running animation, and its targets are not applied, because
        // stopAnimation disconnects the finished slot first.
        stopAnimation();
        m_rotation = rotation;
        m_imageRect = QRectF(toQRect(rect));
        m_imageOffset = offset;
        // The widget takes the enclosing square, not the image rectangle; m_imageRect and
        // m_imageOffset tell paintEvent where the image lies inside it.
        move(square.topLeft());
        resize(square.size());
        QWidget::update();
    });
}

// Unlike setGeometry, this leaves the widget's place, the image offset and any running animation
// alone; only the image size and rotation are taken for the next paint.
void WIN_IMAGEVIEW::update()
{
    if (!m_owner)
        return;
    const RECTANGLE rect = m_owner->rectangle();
    const float rotation = m_owner->rotation();
    runOnGuiThread([&] {
        m_rotation = rotation;
        m_imageRect = QRectF(toQRect(rect));
        QWidget::update();
    });
}

void WIN_IMAGEVIEW::setViewVisible(bool visible)
{
    // Without an owner, the current rotation is kept.
    const float rotation = m_owner ? m_owner->rotation() : m_rotation;
    runOnGuiThread([&] {
        // Hidden means hidden by us: a view on a window not yet shown must
        // still be hidden when asked to.
        if (!isHidden() == visible)
            return;
        m_rotation = rotation;
        QWidget::setVisible(visible);
    });
}

void WIN_IMAGEVIEW::stopAnimation()
{
    if (m_animation) {
        // A stopped animation must not settle on targets no longer wanted.
        m_animation->disconnect(this);
        m_animation->stop(); // deletes itself when stopped
    }
    m_animation = nullptr;
}

void WIN_IMAGEVIEW::start(QAbstractAnimation* animation, void (WIN_IMAGEVIEW::*finishedSlot)())
{
    // One animation at a time: each caller stops the previous one first, and the finished slots
    // clear m_animation.
    m_animation = animation;
    connect(animation, &QAbstractAnimation::finished, this, finishedSlot);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void WIN_IMAGEVIEW::animateVisibility(bool show)
{
    if (!m_owner)
        return;
    const RECTANGLE rect = m_owner->rectangle();
    const int duration = m_owner->animationMs();
    runOnGuiThread([&] {
        stopAnimation();
        QPropertyAnimation* animation = nullptr;
        {
            std::lock_guard lock(m_lock);
            // The targets start as the current values; below, only the geometry target changes, so
            // alpha and rotation end as they are.
            m_targetGeometry = geometry();
            m_targetAlpha = m_alpha;
            m_targetRotation = m_rotation;
            m_imageRect = QRectF(toQRect(rect));
            // A zero-size rectangle at the image centre; a card at 100, 40 of 60 by 80 grows from
            // the point (130, 80) or shrinks to it.
            const QRect centre(rect.x + rect.width / 2, rect.y + rect.height / 2, 0, 0);
            if (show) {
                const QRect full = toQRect(rect);
                QWidget::setGeometry(centre);
                animation = makeAnimation(this, "geometry", centre, full, duration);
                m_targetGeometry = full;
            } else {
                animation = makeAnimation(this, "geometry", geometry(), centre, duration);
                m_targetGeometry = centre;
            }
        }
        // Started without the lock: a zero duration finishes at once.
        if (show) {
            // Shown before the animation starts, at the centre point, so the growth is seen from
            // its first frame.
            QWidget::show();
            start(animation, &WIN_IMAGEVIEW::onShowAnimationFinished);
        } else {
            // The widget is hidden only when the animation finishes, in onHideAnimationFinished.
            start(animation, &WIN_IMAGEVIEW::onHideAnimationFinished);
        }
    });
}

void WIN_IMAGEVIEW::animateMove(float targetAlpha)
{
    if (!m_owner)
        return;
    const RECTANGLE rect = m_owner->rectangle();
    const float targetRotation = m_owner->rotation();
    const int duration = m_owner->animationMs();
    QPointF offset;
    const QRect square = squareFor(rect, &offset);
    runOnGuiThread([&] {
        stopAnimation();
        QPropertyAnimation* parts[3] = {};
        {
            std::lock_guard lock(m_lock);
            m_imageRect = QRectF(toQRect(rect));
            m_imageOffset = offset;
            m_targetGeometry = geometry();
            m_targetAlpha = m_alpha;
            m_targetRotation = m_rotation;
            // Each of geometry, rotation and alpha gets an animation only when its end value
            // differs; all of them run together over the same duration.
            if (square != geometry()) {
                parts[0] = makeAnimation(this, "geometry", geometry(), square, duration);
                m_targetGeometry = square;
            }
            if (targetRotation != m_rotation) {
                parts[1] = makeAnimation(this, "rotation", m_rotation, targetRotation, duration);
                m_targetRotation = targetRotation;
            }
            if (targetAlpha != m_alpha) {
                parts[2] = makeAnimation(this, "alpha", m_alpha, targetAlpha, duration);
                m_targetAlpha = targetAlpha;
            }
        }
        // When nothing changes, no animation starts and m_animation stays null, as stopAnimation
        // left it.
        if (!parts[0] && !parts[1] && !parts[2])
            return;
        // Parented to the widget; the group takes ownership of the parts added to it.
        auto* group = new QParallelAnimationGroup(this);
        for (QPropertyAnimation* part : parts)
            if (part)
                group->addAnimation(part);
        start(group, &WIN_IMAGEVIEW::onMoveAnimationFinished);
    });
}

void WIN_IMAGEVIEW::restack()
{
    WIN_IMAGEVIEW* reference = widgetOf(m_owner ? m_owner->referenceView() : nullptr);
    runOnGuiThread([&] {
        QWidget* parent = parentWidget();
        // With no other view to go over, the card goes to the top, but still under the client's
        // input view when there is one.
        if (!reference || reference == this) {
            auto* client = qobject_cast<ClientFenster*>(parent);
            if (client && client->inputView())
                stackUnder(client->inputView());
            else
                raise();
            return;
        }
        if (parent) {
            const QList<QWidget*> siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            // The parent's direct children are in stacking order, so finding the reference just
            // before this card means nothing has to change.
            for (qsizetype i = 0; i + 1 < siblings.size(); ++i)
                if (siblings[i] == reference && siblings[i + 1] == this)
                    return;
        }
        // Putting this card under the reference and then the reference under this card leaves the
        // card directly above the reference.
        stackUnder(reference);
        reference->stackUnder(this);
    });
}

void WIN_IMAGEVIEW::lower()
{
    // Moves the card to the bottom of its siblings, under every other card.
    runOnGuiThread([&] { QWidget::lower(); });
}

void WIN_IMAGEVIEW::setParent()
{
    runOnGuiThread([&] {
        // Stopped first, so the finished slot does not settle after the detach.
        stopAnimation();
        QWidget::setParent(nullptr);
    });
}

void WIN_IMAGEVIEW::settleOnTargets()
{
    // Settles only when the animation did not already end exactly on the targets; each setter
    // repaints.
    if (geometry() == m_targetGeometry && m_rotation == m_targetRotation && m_alpha == m_targetAlpha)
        return;
    setAlpha(m_targetAlpha);
    setRotation(m_targetRotation);
    // Calls QWidget::setGeometry and not this class's own setGeometry, which would read the owner
    // again and stop animations.
    QWidget::setGeometry(m_targetGeometry);
}

void WIN_IMAGEVIEW::onShowAnimationFinished()
{
    std::lock_guard lock(m_lock);
    m_animation = nullptr;
    settleOnTargets();
}

void WIN_IMAGEVIEW::onMoveAnimationFinished()
{
    std::lock_guard lock(m_lock);
    m_animation = nullptr;
    settleOnTargets();
}

void WIN_IMAGEVIEW::onHideAnimationFinished()
{
    std::lock_guard lock(m_lock);
    m_animation = nullptr;
    settleOnTargets();
    // Hidden after settling, so the widget ends at the centre point and invisible.
    QWidget::hide();
}

void WIN_IMAGEVIEW::paintEvent(QPaintEvent*)
{
    // The widget side equals the image's diagonal, so scale maps image units to widget pixels. A
    // 60 by 80 image in a widget 50 wide gives scale 0.5 and is drawn 30 by 40, so the card
    // shrinks along with a geometry animation.
    const double diagonal =
        std::sqrt(m_imageRect.width() * m_imageRect.width() + m_imageRect.height() * m_imageRect.height());
    // An empty image rectangle, no owner or no bitmap draws nothing.
    if (diagonal <= 0 || !m_owner || !m_owner->bitmap())
        return;
    auto* bitmap = dynamic_cast<WIN_BITMAP*>(m_owner->bitmap()->implementor());
    if (!bitmap || !bitmap->image())
        return;
    const QImage& image = *bitmap->image();

    const double scale = width() / diagonal;
    const double sw = m_imageRect.width() * scale;
    const double sh = m_imageRect.height() * scale;

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.save();
    painter.translate(m_imageOffset.x() * scale, m_imageOffset.y() * scale);
    painter.translate(sw * 0.5, sh * 0.5);
    // Negated because QPainter turns clockwise for positive angles, so a positive rotation turns
    // the card counter-clockwise on screen.
    painter.rotate(-m_rotation);
    painter.translate(-sw * 0.5, -sh * 0.5);

    const QRect target(0, 0, static_cast<int>(sw), static_cast<int>(sh));
    // Shading and transparency work on a premultiplied copy, so the bitmap's own image is left as
    // it is.
    if (m_owner->shade() || m_alpha < kOpaque) {
        QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tint(&copy);
        if (m_owner->shade()) {
            // Darkens only where the picture has pixels.
            tint.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            tint.fillRect(copy.rect(), kShade);
        }
        tint.end();
        if (m_alpha < kOpaque)
            copy = WIN_BITMAP::withOpacity(copy, m_alpha);
        painter.drawImage(target, copy);
    } else {
        painter.drawImage(target, image);
    }
    painter.restore();
}
