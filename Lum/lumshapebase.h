// The skin of a GUI element: pre-transformed vertices built once from the element's rectangle
// and drawn each frame moved by its dialog's slide offset.
#pragma once

#include "platform/d3d.h"

class LUMShapeBase {
public:
    virtual ~LUMShapeBase() = default;
    virtual int GetKind() { return m_nKind; }
    virtual HRESULT Draw(IDirect3DDevice3* device, int dx, int dy, bool active) = 0;
    virtual HRESULT Create(IDirect3DDevice3* device) = 0;
    virtual HRESULT Release() = 0;

protected:
    explicit LUMShapeBase(int kind) : m_nKind(kind) {}

    int m_nKind;
};
