// The page around the view: reads the swarm from the address, starts the wasm view on the
// canvas, and gives it the program's toolbar, prompts, keys and About box, a panel that
// changes the address, a step button, a line of the present costs and the cost chart. The
// address follows what is shown: a reset or a new iteration rewrites it. Nothing from the
// address is ever put into the page as markup: texts go in as textContent.
'use strict';

(function () {
  const resources = window.zarvexResources;
  // The commands the page sends by name, with the program's ids for them.
  const ids = resources.page.commands;

  // What the address may say, and the swarm when it says nothing, as the program has them
  // (web/PageShape.cpp); the view checks the numbers again with the same limits. The swarm on
  // show is the seed's after `resets` resets, at the start of iteration `iteration`.
  const fields = {};
  for (const field of resources.page.fields) {
    const parse = field.kind === 'size' ? positiveNumber(field.most) : wholeNumber(field.least, field.most);
    fields[field.name] = { fallback: field.fallback, parse, rule: field.rule };
  }
  // What the panel sets; a new swarm from it starts at its first iteration.
  const panelFields = ['particles', 'targets', 'space', 'seed', 'resets'];

  function wholeNumber(lowest, highest) {
    return function (text) {
      if (!/^[0-9]{1,10}$/.test(text)) return null;
      const value = Number(text);
      return value >= lowest && value <= highest ? value : null;
    };
  }

  function positiveNumber(highest) {
    return function (text) {
      if (!/^([0-9]{1,12}(\.[0-9]{0,12})?|\.[0-9]{1,12})([eE][-+]?[0-9]{1,3})?$/.test(text)) return null;
      const value = Number(text);
      // The swarm keeps the size as a 32-bit float: what it holds must still be above 0.
      return Number.isFinite(value) && Math.fround(value) > 0 && value <= highest ? value : null;
    };
  }

  // The values `read` gives for each field, and a sentence for each value it gets wrong:
  // `problem(name, shown, field)` words it.
  function check(read, problem) {
    const values = {};
    const problems = [];
    for (const [name, field] of Object.entries(fields)) {
      values[name] = field.fallback;
      const text = read(name);
      if (text === null) continue;
      const value = field.parse(text.trim());
      if (value === null) {
        const shown = text.length > 40 ? text.slice(0, 40) + '…' : text;
        problems.push(problem(name, shown, field));
      } else {
        values[name] = value;
      }
    }
    return { values, problems };
  }

  function readAddress(search) {
    const params = new URLSearchParams(search);
    return check((name) => params.get(name),
      (name, shown, field) => `The address's ${name} "${shown}" is not ${field.rule}: showing ${field.fallback} instead.`);
  }

  // The address that shows `swarm` again: only what differs from the default swarm.
  function addressOf(swarm) {
    const params = new URLSearchParams();
    for (const [name, field] of Object.entries(fields))
      if (swarm[name] !== field.fallback) params.set(name, String(swarm[name]));
    const search = params.toString();
    return location.pathname + (search ? '?' + search : '');
  }

  function stringField(id, index) {
    const text = resources.strings[String(id)] || '';
    return text.split('\n')[index] || '';
  }

  const notice = document.getElementById('notice');
  const status = document.getElementById('status');
  const readout = document.getElementById('readout');
  const canvas = document.getElementById('view');
  const stepButton = document.getElementById('step');
  const buttons = Array.from(document.querySelectorAll('#toolbar button'));
  const ready = stringField(resources.page.ready, 0);

  // Each notice is a paragraph of its own.
  function say(lines) {
    notice.replaceChildren(...lines.map((line) => {
      const p = document.createElement('p');
      p.textContent = line;
      return p;
    }));
    notice.hidden = lines.length === 0;
  }

  const { values: shape, problems } = readAddress(location.search);
  say(problems);

  // The test hooks and what the status line shows read the view through these; the tests hold
  // `check` against the view's own.
  const page = window.zarvex = { shape, problems, check, started: false, module: null, chart: null };

  // --- toolbar, prompts, keys ---------------------------------------------------------------
  const keys = new Map();
  for (const button of buttons) {
    const id = ids[button.dataset.command] || 0;
    const key = button.dataset.key;
    if (id) {
      const prompt = stringField(id, 0);
      // A command's string gives its tooltip as a second field; the animation commands have
      // only a prompt, which then serves as both.
      const tooltip = stringField(id, 1) || prompt;
      button.title = `${tooltip} (${key})`;
      button.setAttribute('aria-label', tooltip);
      button.dataset.prompt = prompt;
      // The image from the program's toolbar strip, twice its size and kept sharp.
      const icon = document.createElement('span');
      icon.className = 'icon';
      icon.style.backgroundPosition = `${-32 * Number(button.dataset.image)}px 0`;
      button.appendChild(icon);
      button.addEventListener('click', () => command(id));
    }
    keys.set(key.toLowerCase(), button);
    const showPrompt = () => { status.textContent = button.dataset.prompt || button.title; };
    button.addEventListener('mouseenter', showPrompt);
    button.addEventListener('focus', showPrompt);
    button.addEventListener('touchstart', showPrompt, { passive: true });
    button.addEventListener('mouseleave', () => { status.textContent = ready; });
    button.addEventListener('blur', () => { status.textContent = ready; });
  }
  stepButton.addEventListener('click', step);

  function command(id) {
    if (id === ids.about) return showAbout();
    if (page.started) page.module._zarvex_command(id);
    update();
  }

  function step() {
    if (page.started) page.module._zarvex_step();
    update();
  }

  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.target.closest('input, dialog')) return;
    // Space and Enter press the focused button itself, as on any button.
    if ((event.key === ' ' || event.key === 'Enter') && event.target.closest('button')) return;
    const name = event.key === ' ' ? 'space' : event.key.toLowerCase();
    const button = keys.get(name);
    if (!button || button.disabled) return;
    event.preventDefault();
    if (button.dataset.command === 'pause' && page.started && !page.module._zarvex_playing())
      command(ids.play);  // Space plays again what it paused
    else button.click();
  });

  // A tap on the view plays or pauses, as Space does.
  canvas.addEventListener('click', () => {
    if (!page.started) return;
    command(page.module._zarvex_playing() ? ids.pause : ids.play);
  });

  // --- About and message boxes ----------------------------------------------------------------
  const about = document.getElementById('about');
  const aboutTexts = resources.about.controls.filter((c) => c.kind === 'ltext').map((c) => c.text);
  document.getElementById('about-name').textContent = aboutTexts[0] || 'Zarvex';
  document.getElementById('about-copyright').textContent = aboutTexts[1] || '';
  document.getElementById('about-version').textContent = `Version ${resources.version}`;
  about.setAttribute('aria-label', resources.about.caption);

  // The animation rests while the box is open, and goes on as it was when it closes, as the
  // program's own About box does.
  let playingBeforeAbout = false;
  function showAbout() {
    if (about.open) return;
    playingBeforeAbout = page.started && page.module._zarvex_playing() === 1;
    if (playingBeforeAbout) page.module._zarvex_command(ids.pause);
    about.showModal();
  }
  about.addEventListener('close', () => {
    if (page.started && playingBeforeAbout) page.module._zarvex_command(ids.play);
    update();
  });

  const message = document.getElementById('message');
  function showMessageBox(text) {
    document.getElementById('message-text').textContent = text;
    if (!message.open) message.showModal();
  }

  // --- the panel ------------------------------------------------------------------------------
  // It shows the swarm on show, unless the user has started changing it.
  const panel = document.getElementById('panel');
  const panelProblem = document.getElementById('panel-problem');
  let panelEdited = false;
  function showInPanel(swarm) {
    if (panelEdited) return;
    for (const name of panelFields) panel.elements[name].value = String(swarm[name]);
  }
  showInPanel(shape);
  panel.addEventListener('input', () => { panelEdited = true; });
  panel.addEventListener('submit', (event) => {
    event.preventDefault();
    const { values, problems: wrong } = check(
      (name) => (panelFields.includes(name) ? panel.elements[name].value : null),
      (name, shown, field) => `The ${name} "${shown}" is not ${field.rule}.`);
    panelProblem.textContent = wrong[0] || '';
    if (wrong.length) return;
    // The swarm is made once, at start: a new swarm is a new address.
    location.href = addressOf(values);
  });

  // --- the present costs ------------------------------------------------------------------------
  function costText(value) {
    return Number.isFinite(value) && value < 3.4e38 ? value.toPrecision(4) : 'not measured';
  }

  function showReadout(swarm) {
    const m = page.module;
    const length = m._zarvex_history_length();
    let text = `Iteration ${swarm.iteration}`;
    if (length > 0)
      text += `: guide's cost ${costText(m._zarvex_history_guide_cost(length - 1))}, ` +
        `best so far ${costText(m._zarvex_history_best_cost(length - 1))}`;
    else text += ': no costs yet';
    readout.textContent = text;
  }

  // --- the chart ------------------------------------------------------------------------------
  const chartBox = document.getElementById('chart');
  let chart = null, chartLength = -1;
  const chartFont = 'bold 12px system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, "Noto Sans", sans-serif';
  const xAxis = { size: 36, labelSize: 20 };  // room for the numbers, then for the title
  const xAxisHeight = xAxis.size + xAxis.labelSize;

  // The costs a chart draws: no infinity, and not the largest float, which marks a cost
  // not measured yet.
  function drawable(value) {
    return Number.isFinite(value) && value < 3.4e38 ? value : null;
  }

  function textWidth(text) {
    const g = document.createElement('canvas').getContext('2d');
    g.font = chartFont;
    return Math.ceil(g.measureText(text).width);
  }

  // Tall enough for the cost axis's title to stand whole beside the plot.
  function chartHeight(yTitle) { return Math.max(180, textWidth(yTitle) + 24 + xAxisHeight); }
  function chartWidth() { return Math.max(200, chartBox.clientWidth); }

  // Iterations are whole: the x axis steps by 1, 2, 5, 10, 20, 50...
  const wholeSteps = [];
  for (let scale = 1; scale <= 1e6; scale *= 10) wholeSteps.push(scale, 2 * scale, 5 * scale);

  function makeChart(logScale) {
    if (chart) chart.destroy();
    const yTitle = logScale ? 'Cost (log scale; lower is better)' : 'Cost (lower is better)';
    chart = page.chart = new uPlot({
      width: chartWidth(),
      height: chartHeight(yTitle),
      // Axes and a grid even before the first iteration: x from the reset, y from 0 to 1.
      scales: {
        x: { time: false, range: (u, min, max) => [0, Math.max(1, max ?? 1)] },
        y: logScale ? { distr: 3 } : { range: (u, min, max) => (min === null ? [0, 1] : uPlot.rangeNum(min, max, 0.1, true)) },
      },
      axes: [
        { ...xAxis, label: 'Iteration', labelFont: chartFont, incrs: wholeSteps, values: (u, splits) => splits.map(String) },
        { label: yTitle, labelFont: chartFont, size: 70 },
      ],
      // The key names the lines; the numbers are in the line above the chart.
      legend: { live: false },
      series: [
        { label: 'Iteration' },
        { label: "Guide's cost", stroke: '#e06c00', width: 1.5, dash: [6, 4], points: { show: true } },
        { label: 'Best so far', stroke: '#1f5fbf', width: 2.5 },
      ],
    }, [[], [], []], chartBox);
    chart.zarvexLog = logScale;
  }

  function updateChart() {
    const m = page.module;
    const length = m._zarvex_history_length();
    if (length === chartLength) return;
    // A shorter history is a new swarm's: a new chart, nothing of the old one's scales.
    const fresh = length < chartLength;
    chartLength = length;
    const x = [], guide = [], best = [];
    for (let i = 0; i < length; ++i) {
      x.push(m._zarvex_history_iteration(i));
      guide.push(drawable(m._zarvex_history_guide_cost(i)));
      best.push(drawable(m._zarvex_history_best_cost(i)));
    }
    const values = guide.concat(best).filter((v) => v !== null);
    const lowest = Math.min(...values), highest = Math.max(...values);
    const logScale = values.length > 0 && lowest > 0 && highest > 100 * lowest;
    if (fresh || !chart || chart.zarvexLog !== logScale) makeChart(logScale);
    chart.setData([x, guide, best]);
  }

  new ResizeObserver(() => {
    if (chart) chart.setSize({ width: chartWidth(), height: chart.height });
  }).observe(chartBox);

  // --- keeping the page and its address in step with the view ----------------------------------
  let shown = null;  // the swarm the address names

  function update() {
    if (!page.started) return;
    const m = page.module;
    stepButton.disabled = m._zarvex_playing() === 1;
    updateChart();
    const now = { ...shape, resets: m._zarvex_resets(), iteration: m._zarvex_iteration() };
    if (shown && now.resets === shown.resets && now.iteration === shown.iteration) return;
    // A new swarm is a new entry in the history, for Back; a new iteration only renames the
    // present one.
    if (shown && now.resets !== shown.resets) {
      history.pushState(null, '', addressOf(now));
      showInPanel(now);
    } else if (shown) {
      history.replaceState(null, '', addressOf(now));
    }
    shown = now;
    showReadout(now);
  }

  // Back and Forward go to another swarm: the page starts again with it.
  window.addEventListener('popstate', () => location.reload());

  function watch() {
    update();
    requestAnimationFrame(watch);
  }

  function disableAll() {
    for (const button of buttons) if (button.dataset.command !== 'about') button.disabled = true;
  }

  function fail(why, line) {
    if (page.failed) return;
    problems.push(line);
    say(problems);
    disableAll();
    status.textContent = '';
    page.failed = why;
  }

  // Goes to the iteration the address names a few at a time, the view paused, so that the
  // page still answers; then plays, as a new view does.
  function goToIteration(target, done) {
    if (target === 0) return done();
    const m = page.module;
    m._zarvex_command(ids.pause);
    disableAll();
    const channel = new MessageChannel();
    const slice = () => {
      const end = performance.now() + 30;
      while (m._zarvex_iteration() < target && performance.now() < end) m._zarvex_advance();
      if (m._zarvex_iteration() < target) {
        status.textContent = `Going to iteration ${target}: ${m._zarvex_iteration()} done`;
        channel.port2.postMessage(0);
        return;
      }
      channel.port1.close();
      for (const button of buttons) button.disabled = false;
      status.textContent = ready;
      m._zarvex_command(ids.play);
      done();
    };
    channel.port1.onmessage = slice;
    slice();
  }

  // --- start ----------------------------------------------------------------------------------
  if (location.protocol === 'file:') {
    fail('file', "Zarvex cannot load its program from a file: serve this folder from a web server and open the page there.");
    return;
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('wasm', 'This browser cannot run WebAssembly, which Zarvex runs in: the swarm cannot be shown here.');
    return;
  }
  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('webgl2', 'This browser cannot give the page WebGL 2, which Zarvex draws with: the swarm cannot be shown here.');
    return;
  }

  // The loader's own words, on one line and not too long.
  function oneLine(what) {
    const text = String(what ?? '').replace(/\s+/g, ' ').replace(/^(RuntimeError|Error): /, '').trim();
    return text.length > 160 ? text.slice(0, 160) + '…' : text;
  }
  const loadFailed = (what) => fail('load', `Zarvex's program (zarvex-core.wasm) could not be loaded: ${oneLine(what) || 'no reason given'}.`);

  window.Module = {
    showMessageBox,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: loadFailed,
    onRuntimeInitialized() {
      if (page.failed) return;
      const m = window.Module;
      page.module = m;
      if (!m._zarvex_start(shape.particles, shape.targets, shape.space, shape.seed, shape.resets, shape.iteration)) {
        fail('start', 'Zarvex could not start its view in this browser.');
        return;
      }
      new ResizeObserver(() => m._zarvex_fit()).observe(canvas);
      makeChart(false);
      goToIteration(shape.iteration, () => {
        page.started = true;
        // Called after the view's first paint of the swarm: when the page first shows it,
        // for the benchmark.
        requestAnimationFrame(() => { page.firstFrameAt = performance.now(); });
        watch();
      });
    },
  };
  // A failed compile rejects a promise the loader does not catch: the line on the page is the
  // answer to it.
  window.addEventListener('unhandledrejection', (event) => {
    if (page.failed === 'load') event.preventDefault();
  });
  const script = document.createElement('script');
  script.src = 'zarvex-core.js';
  script.onerror = () => fail('load', "Zarvex's program (zarvex-core.js) could not be loaded: the site is incomplete or the server refused it.");
  document.body.appendChild(script);
})();
