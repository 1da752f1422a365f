/*
 * Sets the Wayland clipboard through a data-control protocol, written once as a template over two
 * traits structs that map the same operations to the ext or wlroots functions. create tries the
 * ext protocol first and the wlroots one only when the compositor lacks it, binding either at
 * version 1. Each set replaces the earlier source with a new one that offers the forms' MIME types
 * and is then selected. onSend answers each paste by writing the requested form to the pipe on its
 * own thread. The forms live as long as the source, and cancellation or withdrawal of the protocol
 * drops both.
 */
#include "platform/windowing/wayland/WaylandClipboard.h"

#include "platform/Logging.h"
#include "platform/windowing/wayland/ClipboardForms.h"
#include "platform/windowing/wayland/PipeWriter.h"
#include "platform/windowing/wayland/WaylandConnection.h"

#include "ext-data-control-v1-client.h"
#include "wlr-data-control-unstable-v1-client.h"

#include <unistd.h>

#include <optional>
#include <vector>

namespace {

// The two protocols have the same shape; each of these names one of them.
struct ExtDataControl {
    using Manager = ext_data_control_manager_v1;
    using Device = ext_data_control_device_v1;
    using Source = ext_data_control_source_v1;
    using Offer = ext_data_control_offer_v1;
    using DeviceListener = ext_data_control_device_v1_listener;
    using SourceListener = ext_data_control_source_v1_listener;
    static constexpr const wl_interface* managerInterface = &ext_data_control_manager_v1_interface;
    static Device* device(Manager* m, wl_seat* seat) {
        return ext_data_control_manager_v1_get_data_device(m, seat);
    }
    static Source* source(Manager* m) { return ext_data_control_manager_v1_create_data_source(m); }
    static void offer(Source* s, const char* type) { ext_data_control_source_v1_offer(s, type); }
    static void select(Device* d, Source* s) { ext_data_control_device_v1_set_selection(d, s); }
    static void destroy(Manager* m) { ext_data_control_manager_v1_destroy(m); }
    static void destroy(Device* d) { ext_data_control_device_v1_destroy(d); }
    static void destroy(Source* s) { ext_data_control_source_v1_destroy(s); }
    static void destroy(Offer* o) { ext_data_control_offer_v1_destroy(o); }
    static int addListener(Device* d, const DeviceListener* l, void* data) {
        return ext_data_control_device_v1_add_listener(d, l, data);
    }
    static int addListener(Source* s, const SourceListener* l, void* data) {
        return ext_data_control_source_v1_add_listener(s, l, data);
    }
};

struct WlrDataControl {
    using Manager = zwlr_data_control_manager_v1;
    using Device = zwlr_data_control_device_v1;
    using Source = zwlr_data_control_source_v1;
    using Offer = zwlr_data_control_offer_v1;
    using DeviceListener = zwlr_data_control_device_v1_listener;
    using SourceListener = zwlr_data_control_source_v1_listener;
    static constexpr const wl_interface* managerInterface = &zwlr_data_control_manager_v1_interface;
    static Device* device(Manager* m, wl_seat* seat) {
        return zwlr_data_control_manager_v1_get_data_device(m, seat);
    }
    static Source* source(Manager* m) { return zwlr_data_control_manager_v1_create_data_source(m); }
    static void offer(Source* s, const char* type) { zwlr_data_control_source_v1_offer(s, type); }
    static void select(Device* d, Source* s) { zwlr_data_control_device_v1_set_selection(d, s); }
    static void destroy(Manager* m) { zwlr_data_control_manager_v1_destroy(m); }
    static void destroy(Device* d) { zwlr_data_control_device_v1_destroy(d); }
    static void destroy(Source* s) { zwlr_data_control_source_v1_destroy(s); }
    static void destroy(Offer* o) { zwlr_data_control_offer_v1_destroy(o); }
    static int addListener(Device* d, const DeviceListener* l, void* data) {
        return zwlr_data_control_device_v1_add_listener(d, l, data);
    }
    static int addListener(Source* s, const SourceListener* l, void* data) {
        return zwlr_data_control_source_v1_add_listener(s, l, data);
    }
};

template <typename P> class DataControlClipboard : public WaylandClipboard {
public:
    DataControlClipboard(WaylandConnection& connection, typename P::Manager* manager)
        : connection_(connection), manager_(manager),
          device_(P::device(manager, connection.seat())) {
        // this is the listener's data pointer, so the object must stay at one address while the
        // device lives, which is why it is only handed out through unique_ptr.
        P::addListener(device_, &kDeviceListener, this);
        connection_.flush();
    }

    ~DataControlClipboard() override {
        // Offers and the device are destroyed before the manager they came from. device_ is null
        // after onFinished, which has already destroyed it.
        dropSource();
        for (typename P::Offer* offer : offers_)
            P::destroy(offer);
        if (device_)
            P::destroy(device_);
        P::destroy(manager_);
        connection_.flush();
    }

    void set(ClipboardForms forms, std::function<void()> taken) override {
        if (!works())
            return;
        // Any earlier source is destroyed first. onSend ignores a send for a source other than
        // source_ and only closes its pipe.
        dropSource();
        forms_.emplace(std::move(forms));
        source_ = P::source(manager_);
        P::addListener(source_, &kSourceListener, this);
        // Every type is offered before the selection request, as the protocol requires for a
        // source.
        for (const QString& type : forms_->mimeTypes())
            P::offer(source_, type.toUtf8().constData());
        P::select(device_, source_);
        // taken runs from a sync callback, which the compositor answers only after handling the
        // selection request sent before it.
        connection_.whenHandled(std::move(taken));
    }

    bool works() const override { return device_ != nullptr && connection_.alive(); }
    // source_ becomes null when another client takes the clipboard (onCancelled) or when the
    // protocol is withdrawn (onFinished).
    bool holdsClipboard() const override { return works() && source_ != nullptr; }

private:
    void dropSource() {
        if (source_)
            P::destroy(source_);
        source_ = nullptr;
        forms_.reset();
    }

    // Offers of other clients' contents come with every change of the clipboard; the program
    // never reads them, and lets each go when the next one comes.
    static void onDataOffer(void* self, typename P::Device*, typename P::Offer* offer) {
        static_cast<DataControlClipboard*>(self)->offers_.push_back(offer);
    }
    // Keeps only the current offer alive and destroys every other one collected since the last
    // change. A null current means the clipboard is empty, so nothing is kept.
    static void onSelection(void* self, typename P::Device*, typename P::Offer* current) {
        auto& offers = static_cast<DataControlClipboard*>(self)->offers_;
        for (typename P::Offer* offer : offers)
            if (offer != current)
                P::destroy(offer);
        offers.clear();
        if (current)
            offers.push_back(current);
    }
    // Once the device is gone, works and holdsClipboard return false and set does nothing.
    static void onFinished(void* self, typename P::Device*) {
        auto* clipboard = static_cast<DataControlClipboard*>(self);
        qCWarning(lcX11) << "the compositor withdrew its data-control protocol";
        clipboard->dropSource();
        P::destroy(clipboard->device_);
        clipboard->device_ = nullptr;
    }
    // Destroying these offers at once keeps them out of offers_, so they never pile up.
    static void onPrimarySelection(void*, typename P::Device*, typename P::Offer* offer) {
        if (offer)
            P::destroy(offer); // not asked for: only the bound version 1 leaves this out
    }
    static void onSend(void* self, typename P::Source* source, const char* type, int32_t fd) {
        auto* clipboard = static_cast<DataControlClipboard*>(self);
        // A send for a superseded source, or one that comes after the forms were dropped, still
        // has its pipe closed, so the receiver sees end of data instead of waiting.
        if (source != clipboard->source_ || !clipboard->forms_) {
            close(fd);
            return;
        }
        // bytesFor may encode the PNG here on the event thread, while the writing and the close
        // happen on the pipe thread. A type that was not offered sends empty data.
        writeToPipeAndClose(fd, clipboard->forms_->bytesFor(QString::fromUtf8(type)));
    }
    static void onCancelled(void* self, typename P::Source* source) {
        auto* clipboard = static_cast<DataControlClipboard*>(self);
        if (source == clipboard->source_)
            clipboard->dropSource(); // another program has the clipboard now
    }

    // The handlers must follow the member order of the generated listener structs: data_offer,
    // selection, finished and primary_selection, then send and cancelled.
    static constexpr typename P::DeviceListener kDeviceListener = {
        &onDataOffer, &onSelection, &onFinished, &onPrimarySelection};
    static constexpr typename P::SourceListener kSourceListener = {&onSend, &onCancelled};

    WaylandConnection& connection_;
    typename P::Manager* manager_;
    typename P::Device* device_;
    typename P::Source* source_ = nullptr;
    std::optional<ClipboardForms> forms_;
    // Other clients' offers, kept only until the next selection event so that they can be
    // destroyed.
    std::vector<typename P::Offer*> offers_;
};

template <typename P> std::unique_ptr<WaylandClipboard> tryProtocol(WaylandConnection& connection) {
    // Null when no global of that interface was announced during the round trips in
    // WaylandConnection::open.
    auto* manager = static_cast<typename P::Manager*>(connection.bind(P::managerInterface, 1));
    if (!manager)
        return nullptr;
    return std::make_unique<DataControlClipboard<P>>(connection, manager);
}

} // namespace

// The data device belongs to a seat, so without one neither protocol is tried.
std::unique_ptr<WaylandClipboard> WaylandClipboard::create(WaylandConnection& connection) {
    if (!connection.seat())
        return nullptr;
    if (auto clipboard = tryProtocol<ExtDataControl>(connection))
        return clipboard;
    return tryProtocol<WlrDataControl>(connection);
}
