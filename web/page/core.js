// The core, started as soon as the page begins: the title screen's module script loads this one
// at once (async), so that the core's WebAssembly compiles while the page's other modules
// arrive; the page imports the same instance.
import createQobCore from './qob_core.mjs';

export const core = await createQobCore();
