#pragma once

// The base of our decoders in the library's chain of streams. Position, dictionary, the undecoded data and closing
// are those of the stream below, which stays its owner's and must outlive this one; a decoder cannot seek.

#include <Object.h>
#include <Stream.h>

class woxFilterStream : public Stream {
public:
    void close() override { below_->close(); }
    int getUnfilteredChar() override { return below_->getUnfilteredChar(); }
    void unfilteredReset() override { below_->unfilteredReset(); }
    Goffset getPos() override { return below_->getPos(); }
    /// Reports an internal error and stays where it is.
    void setPos(Goffset, int) override;
    bool isBinary(bool) const override { return below_->isBinary(true); }
    BaseStream* getBaseStream() override { return below_->getBaseStream(); }
    Stream* getUndecodedStream() override { return below_->getUndecodedStream(); }
    Dict* getDict() override { return below_->getDict(); }
    Object* getDictObject() override { return below_->getDictObject(); }
    Stream* getNextStream() const override { return below_; }

protected:
    explicit woxFilterStream(Stream* below) : below_(below) {}

    Stream* below_;
};
