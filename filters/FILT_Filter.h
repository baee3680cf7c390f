// The stream filter interface: an encoder or decoder that moves bytes from an input buffer to an
// output buffer, called again and again until it sets the output's end-of-data flag.
#pragma once

class FILT_FilterBuffer;

class FILT_Filter {
public:
    FILT_Filter() = default;
    FILT_Filter(const FILT_Filter&) = delete;
    FILT_Filter& operator=(const FILT_Filter&) = delete;
    virtual ~FILT_Filter();

    // The class name, e.g. "FILT_FlateDecode".
    virtual const char* Name() const = 0;

    // Moves as many bytes as it can from inBuf to outBuf, keeping its state between calls; a
    // filter that writes lines may stop at a line's end short of a full outBuf.
    virtual void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) = 0;

    // Smallest output buffer the filter can make progress with; 0 means no minimum.
    virtual unsigned int MinOutputBufferSize() const;
};
