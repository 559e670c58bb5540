<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CommandLine</name>
    <message>
        <source>用法：%1 [sys]
Quellmor电脑版：远眺护眼，定时提醒休息。

  sys            随系统启动：隐藏在通知区域
  -h, --help     显示本帮助并退出
  -v, --version  显示版本并退出
</source>
        <translation>Usage: %1 [sys]
Quellmor: rest your eyes on a far-gazing chart, with timely reminders.

  sys            started with the session: wait in the notification area
  -h, --help     show this help and exit
  -v, --version  show the version and exit
</translation>
    </message>
    <message>
        <source>Quellmor电脑版 %1
</source>
        <translation>Quellmor %1
</translation>
    </message>
    <message>
        <source>未知选项：%1
</source>
        <translation>Unknown option: %1
</translation>
    </message>
</context>
<context>
    <name>DataSet</name>
    <message>
        <source>眼睛累了吗？</source>
        <translation>Tired eyes?</translation>
    </message>
    <message>
        <source>休息几分钟吧！</source>
        <translation>Rest them a while!</translation>
    </message>
    <message>
        <source>欢迎使用Quellmor，放松远眺吧</source>
        <translation>Welcome! Relax and look far</translation>
    </message>
    <message>
        <source>凝视图中心，由外向内慢慢看</source>
        <translation>Gaze at the centre, outside in</translation>
    </message>
    <message>
        <source>放松眼部肌肉，记得多眨眨眼</source>
        <translation>Relax your eyes, blink often</translation>
    </message>
    <message>
        <source>坚持远眺，双眼更明亮</source>
        <translation>Look far often for bright eyes</translation>
    </message>
    <message>
        <source>远眺几分钟 · 关爱双眼</source>
        <translation>Far gazes · kind to your eyes</translation>
    </message>
    <message>
        <source>护眼从远眺开始</source>
        <translation>Eye care starts far away</translation>
    </message>
    <message>
        <source>每小时，远眺一会儿</source>
        <translation>Every hour, look far a while</translation>
    </message>
    <message>
        <source>绿色护眼壁纸 免费下载</source>
        <translation>Free green wallpapers</translation>
    </message>
    <message>
        <source>清新绿色壁纸 养眼又护眼</source>
        <translation>Fresh green wallpapers for tired eyes</translation>
    </message>
</context>
<context>
    <name>Faces</name>
    <message>
        <source>电脑版 · 远眺护眼，关爱双眼</source>
        <translation>Look far, rest your eyes</translation>
    </message>
    <message>
        <source>今日用眼健康指数</source>
        <translation>Eye score today</translation>
    </message>
    <message>
        <source>远眺时间占开机时间</source>
        <translation>Chart time / run time</translation>
    </message>
    <message>
        <source>每天远眺几分钟</source>
        <translation>A few minutes a day</translation>
    </message>
    <message>
        <source>视力健康看得见</source>
        <translation>for eyes that stay bright</translation>
    </message>
    <message>
        <source>Quellmor必读</source>
        <translation>Must read</translation>
    </message>
    <message>
        <source>健康用电脑</source>
        <translation>Healthy PC use</translation>
    </message>
    <message>
        <source>官方网站：</source>
        <translation>Website: </translation>
    </message>
    <message>
        <source>电脑版 · 设置</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>FeedDownload</name>
    <message>
        <source>无法保存下载的资讯 %1（%2）。今天先用下载到的内容，明天再下载。</source>
        <translation>The downloaded news could not be saved to %1 (%2). Today&apos;s download is used as it is; the next comes tomorrow.</translation>
    </message>
    <message>
        <source>无法保存下载的图片 %1（%2）。</source>
        <translation>The downloaded picture could not be saved to %1 (%2).</translation>
    </message>
</context>
<context>
    <name>FeedPanel</name>
    <message>
        <source>显示器视力保护色设置护眼神器</source>
        <translation>Eye-friendly colours</translation>
    </message>
    <message>
        <source>载绿色壁纸下载绿色壁纸下载</source>
        <translation>Green wallpapers</translation>
    </message>
</context>
<context>
    <name>HistoryCsv</name>
    <message>
        <source>手动模式</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>倒计时模式</source>
        <translation>Countdown</translation>
    </message>
    <message>
        <source>中途离开</source>
        <translation>Left early</translation>
    </message>
    <message>
        <source>程序退出</source>
        <translation>Program ended</translation>
    </message>
    <message>
        <source>时间到</source>
        <translation>Time up</translation>
    </message>
    <message>
        <source>开始时间,时长（秒）,时长（分钟）,模式,结束方式</source>
        <translation>Start,Length (s),Length (min),Mode,End</translation>
    </message>
</context>
<context>
    <name>HistoryFigures</name>
    <message>
        <source>周一</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>周二</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>周三</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>周四</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>周五</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>周六</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>周日</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>不到 1 分钟</source>
        <translation>under 1 min</translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>今天已休息 %1，目标 %2 分钟</source>
        <translation>Rested %1 today, goal %2 min</translation>
    </message>
    <message>
        <source>，已达标</source>
        <translation>, goal met</translation>
    </message>
    <message>
        <source>连续达标 %1 天，最长 %2 天</source>
        <translation>Days in a row at goal: %1 (best %2)</translation>
    </message>
    <message>
        <source>：没有记录</source>
        <translation>: no record</translation>
    </message>
    <message>
        <source>：休息 %1，占运行时间 %2，目标 %3 分钟，%4</source>
        <translation>: rested %1, %2 of run time, goal %3 min, %4</translation>
    </message>
    <message>
        <source>已达标</source>
        <translation>met</translation>
    </message>
    <message>
        <source>未达标</source>
        <translation>not met</translation>
    </message>
    <message>
        <source>：共休息 %1，平均每天 %2，占运行时间 %3，%4 天达标</source>
        <translation>: rested %1, %2 a day, %3 of run time, days at goal: %4</translation>
    </message>
    <message>
        <source>今天 </source>
        <translation>Today, </translation>
    </message>
    <message>
        <source>至</source>
        <translation> to </translation>
    </message>
    <message>
        <source>本周 </source>
        <translation>This week, </translation>
    </message>
    <message>
        <source>起的 %1 周</source>
        <translation> onward, %1 weeks</translation>
    </message>
    <message>
        <source>M月d日</source>
        <translation>MMM d</translation>
    </message>
    <message>
        <source>yyyy年M月d日</source>
        <translation>MMM d, yyyy</translation>
    </message>
    <message>
        <source>yyyy年M月</source>
        <translation>MMM yyyy</translation>
    </message>
    <message>
        <source>M月</source>
        <translation>MMM</translation>
    </message>
    <message>
        <source>远眺 %1 次</source>
        <translation>far gazes: %1</translation>
    </message>
    <message>
        <source>，跳过 %1 次</source>
        <translation>, skipped: %1</translation>
    </message>
    <message>
        <source>今天%1</source>
        <translation>Today, %1</translation>
    </message>
    <message>
        <source>；%1</source>
        <translation>; %1</translation>
    </message>
    <message>
        <source>因通话推迟 %1 次</source>
        <translation>%1 put off by calls</translation>
    </message>
</context>
<context>
    <name>HistoryFormLoader</name>
    <message>
        <source>窗口组件 %1 无法加载（%2）</source>
        <translation>the window module %1 could not be loaded (%2)</translation>
    </message>
</context>
<context>
    <name>HistoryStore</name>
    <message>
        <source>这是一个文件夹</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>不是用眼记录数据库</source>
        <translation>not a history database</translation>
    </message>
    <message>
        <source>无法使用用眼记录：组件 %1 无法加载（%2）。程序照常运行，但不保存用眼记录。</source>
        <translation>The history is unavailable: the module %1 could not be loaded (%2). The program runs as usual, without saving history.</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>数据库已损坏</source>
        <translation>the database is damaged</translation>
    </message>
    <message>
        <source>无法使用用眼记录：缺少 SQLite 数据库驱动。程序照常运行，但不保存用眼记录。</source>
        <translation>The history is unavailable: the SQLite database driver is missing. The program runs as usual, without saving history.</translation>
    </message>
    <message>
        <source>无法读取用眼记录（%1）。</source>
        <translation>Cannot read the history (%1).</translation>
    </message>
    <message>
        <source>用眼记录文件 %1 无法写入（%2）。原有记录照常显示，新的记录保存在 %3。</source>
        <translation>The history file %1 cannot be written (%2). Its records are still shown; new ones are saved in %3.</translation>
    </message>
    <message>
        <source>无法打开用眼记录文件 %1（%2）。新的记录保存在 %3。</source>
        <translation>Cannot open the history file %1 (%2). New records are saved in %3.</translation>
    </message>
    <message>
        <source>用眼记录文件 %1 来自较新版本的程序，只能查看。请更新程序；新的记录暂时保存在 %2。</source>
        <translation>The history file %1 comes from a newer version of the program and can only be viewed. Please update; new records are saved in %2 for now.</translation>
    </message>
    <message>
        <source>文件或文件夹只读</source>
        <translation>the file or its folder is read-only</translation>
    </message>
    <message>
        <source>数据库暂时无法打开</source>
        <translation>the database cannot be opened for now</translation>
    </message>
    <message>
        <source>用眼记录又能保存了，先前的记录已补存。</source>
        <translation>The history can be saved again; the earlier records have been saved.</translation>
    </message>
    <message>
        <source>暂时无法保存用眼记录（%1）。记录先留在程序里，能保存时再补存。</source>
        <translation>Cannot save the history for now (%1). The records are kept in the program and saved as soon as possible.</translation>
    </message>
    <message>
        <source>无法保存用眼记录。程序照常运行，这一次的记录没有保存。</source>
        <translation>Cannot save the history. The program runs as usual; this record was not saved.</translation>
    </message>
    <message numerus="yes">
        <source>有 %n 条用眼记录未能写入数据库，已暂存到 %1，下次启动时补存。</source>
        <translation>
            <numerusform>%n record of the history could not be written; it is kept in %1 and saved at the next start.</numerusform>
            <numerusform>%n records of the history could not be written; they are kept in %1 and saved at the next start.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>有 %n 条用眼记录未能保存（%1）。</source>
        <translation>
            <numerusform>%n record of the history could not be saved (%1).</numerusform>
            <numerusform>%n records of the history could not be saved (%1).</numerusform>
        </translation>
    </message>
    <message>
        <source>用眼记录文件 %1 已损坏（%2），已改名为 %3 保留，并新建了记录文件。</source>
        <translation>The history file %1 is damaged (%2). It was renamed %3 and kept, and a new history file was started.</translation>
    </message>
    <message numerus="yes">
        <source>上次退出时未能写入的 %n 条用眼记录已补存。</source>
        <translation>
            <numerusform>%n record of the history left unwritten at the last exit has been saved.</numerusform>
            <numerusform>%n records of the history left unwritten at the last exit have been saved.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Hover</name>
    <message>
        <source>欢迎使用【Quellmor电脑版】</source>
        <translation>Welcome to Quellmor</translation>
    </message>
    <message>
        <source>下次提醒：</source>
        <translation>Next reminder: </translation>
    </message>
    <message>
        <source>软件系统设置，建议把Quellmor软件设置为开机启动。</source>
        <translation>Settings. Tip: let Quellmor start with the system.</translation>
    </message>
    <message>
        <source>持续时间不限，手动退出全屏。</source>
        <translation>No time limit; leave full screen yourself.</translation>
    </message>
    <message>
        <source>倒计时模式，到时自动退出全屏，持续时间在软件设置里改。</source>
        <translation>Ends when time is up; set the length in Settings.</translation>
    </message>
    <message>
        <source>关闭窗口，程序将在系统后台微资源待命。</source>
        <translation>Hides the window; Quellmor waits in the tray.</translation>
    </message>
</context>
<context>
    <name>LeaveAsker</name>
    <message>
        <source>确实要退出全屏吗？一定要坚持下去哦！</source>
        <translation>Leave full screen now? Hang in there a little longer!</translation>
    </message>
    <message>
        <source>退出全屏确认</source>
        <translation>Leave full screen</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Product</name>
    <message>
        <source>Quellmor电脑版</source>
        <translation>Quellmor</translation>
    </message>
</context>
<context>
    <name>ProgramController</name>
    <message>
        <source>无法打开用眼记录：%1。</source>
        <translation>Cannot open the history: %1.</translation>
    </message>
</context>
<context>
    <name>ProgramWindowSet</name>
    <message>
        <source>这个程序没有用眼记录</source>
        <translation>this program keeps no history</translation>
    </message>
    <message>
        <source>该让眼睛休息一下了</source>
        <translation>Time to rest your eyes</translation>
    </message>
    <message>
        <source>看看远处，或者开始远眺。</source>
        <translation>Look into the distance, or start a far gaze.</translation>
    </message>
    <message>
        <source>打开主窗口</source>
        <translation>Open Quellmor</translation>
    </message>
    <message>
        <source>开始远眺</source>
        <translation>Look far now</translation>
    </message>
    <message>
        <source>稍后提醒</source>
        <translation>In 10 min</translation>
    </message>
    <message>
        <source>不了下次吧</source>
        <translation>Skip this time</translation>
    </message>
    <message>
        <source>看向远处 %1 秒</source>
        <translation>Look far for %1 s</translation>
    </message>
    <message>
        <source>让眼睛放松一下。</source>
        <translation>Let your eyes relax.</translation>
    </message>
    <message>
        <source>全屏远眺</source>
        <translation>Full chart</translation>
    </message>
    <message>
        <source>跳过</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ReminderTip</name>
    <message>
        <source> - 下次提醒：</source>
        <translation> - next reminder: </translation>
    </message>
    <message>
        <source>明天 </source>
        <translation> tomorrow </translation>
    </message>
    <message>
        <source>M月d日 </source>
        <translation> MMM d </translation>
    </message>
    <message>
        <source> - 提醒暂停到</source>
        <translation> - reminders paused until</translation>
    </message>
    <message>
        <source> - 全屏窗口退出后提醒</source>
        <translation> - reminds when full screen ends</translation>
    </message>
    <message>
        <source> - 免打扰结束后提醒</source>
        <translation> - reminds when do-not-disturb ends</translation>
    </message>
    <message>
        <source> - 等你回来再提醒</source>
        <translation> - reminds when you are back</translation>
    </message>
    <message>
        <source> - 通话中，结束后提醒</source>
        <translation> - In a call: reminder after it</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>同名的是一个文件夹</source>
        <translation>a folder has that name</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>所在的文件夹不存在</source>
        <translation>its folder does not exist</translation>
    </message>
    <message>
        <source>没有写入权限</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>写入出错</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>写入出错（%1）</source>
        <translation>write error (%1)</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>读取出错（%1）</source>
        <translation>read error (%1)</translation>
    </message>
    <message>
        <source>没有读取权限</source>
        <translation>no permission to read</translation>
    </message>
    <message>
        <source>无法读取设置文件 %1（%2）。本次运行使用默认设置，不会改写这个文件。</source>
        <translation>Cannot read the settings file %1 (%2). This run uses the default settings and leaves the file as it is.</translation>
    </message>
    <message>
        <source>设置文件 %1 已损坏（%2 MB，过大），且无法改名保留。本次运行使用默认设置，不会改写这个文件。</source>
        <translation>The settings file %1 is damaged (%2 MB, too large) and could not be renamed. This run uses the default settings and leaves the file as it is.</translation>
    </message>
    <message>
        <source>设置文件 %1 已损坏（%2 MB，过大），已改名为 %3 保留，改用默认设置。</source>
        <translation>The settings file %1 is damaged (%2 MB, too large). It was kept as %3; the default settings are used.</translation>
    </message>
    <message>
        <source>无法保存设置文件 %1（%2）。设置和使用统计暂时保存不了，问题解决后会一并保存。</source>
        <translation>Cannot save the settings file %1 (%2). The settings and usage figures will be saved once the problem is solved.</translation>
    </message>
    <message>
        <source>设置文件又能保存了，先前的设置和使用统计已补存。</source>
        <translation>The settings file can be saved again; the settings and usage figures kept meanwhile are saved.</translation>
    </message>
</context>
<context>
    <name>SettingsSave</name>
    <message>
        <source>无法设置开机启动：启动项写不进去。请稍后再试。</source>
        <translation>Cannot start with the system: the start-up entry cannot be written. Please try again later.</translation>
    </message>
    <message>
        <source>无法取消开机启动：启动项删不掉。请稍后再试。</source>
        <translation>Cannot stop starting with the system: the start-up entry cannot be removed. Please try again later.</translation>
    </message>
</context>
<context>
    <name>aboutus</name>
    <message>
        <source>更多信息访问官方网站：</source>
        <translation>Website: </translation>
    </message>
    <message>
        <source>关 闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>关于%1</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>版本：%1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>configform</name>
    <message>
        <source>提前1分钟预告</source>
        <translation>Warn 1 min ahead</translation>
    </message>
    <message>
        <source>温馨提示：建议开机启动，并设置最小化时到托盘，让软件定时提醒你护理眼睛，避免视力下降。</source>
        <translation>Tip: start with the system and close to the tray to get your reminders.</translation>
    </message>
    <message>
        <source>提醒时间间隔</source>
        <translation>Reminder interval</translation>
    </message>
    <message>
        <source>每隔</source>
        <translation>Remind me every</translation>
    </message>
    <message>
        <source>小时提醒一次</source>
        <translation>hour(s)</translation>
    </message>
    <message>
        <source>提醒窗口是否自行关闭</source>
        <translation>Does the reminder close itself?</translation>
    </message>
    <message>
        <source>不关闭</source>
        <translation>Stays open</translation>
    </message>
    <message>
        <source>提醒窗口3分钟后自行关闭</source>
        <translation>Closes after 3 minutes</translation>
    </message>
    <message>
        <source>Quellmor持续时间</source>
        <translation>How long the chart shows</translation>
    </message>
    <message>
        <source>持续</source>
        <translation>Show for</translation>
    </message>
    <message>
        <source>分钟</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>开机启动选项</source>
        <translation>Start with the system</translation>
    </message>
    <message>
        <source>开机启动</source>
        <translation>At log-in</translation>
    </message>
    <message>
        <source>手动启动</source>
        <translation>By hand</translation>
    </message>
    <message>
        <source>关闭时最小化到托盘</source>
        <translation>On closing the window</translation>
    </message>
    <message>
        <source>最小化到托盘</source>
        <translation>Go to the tray</translation>
    </message>
    <message>
        <source>直接关闭程序</source>
        <translation>Quit the program</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>应 用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>提醒方式</source>
        <translation>Reminders</translation>
    </message>
    <message>
        <source>离开电脑算休息</source>
        <translation>Time away counts as a rest</translation>
    </message>
    <message>
        <source>离开键盘鼠标满</source>
        <translation>Idle for</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>算休息，重新计时</source>
        <translation>is a rest: count anew</translation>
    </message>
    <message>
        <source>全屏放映、看片、游戏时</source>
        <translation>During slides, films and games</translation>
    </message>
    <message>
        <source>退出全屏后再提醒</source>
        <translation>Remind afterwards</translation>
    </message>
    <message>
        <source>照常提醒</source>
        <translation>Remind as usual</translation>
    </message>
    <message>
        <source>系统勿扰模式开启时</source>
        <translation>While do-not-disturb is on</translation>
    </message>
    <message>
        <source>勿扰结束后再提醒</source>
        <translation>Remind afterwards</translation>
    </message>
    <message>
        <source>每日看图目标</source>
        <translation>Daily goal</translation>
    </message>
    <message>
        <source>每天看图休息</source>
        <translation>Rest on the chart</translation>
    </message>
    <message>
        <source>算达标</source>
        <translation>a day</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>界面语言 Language</source>
        <translation>Language 界面语言</translation>
    </message>
    <message>
        <source>界面显示</source>
        <translation>Show in</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>System</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>下次启动生效</source>
        <translation>from the next start</translation>
    </message>
    <message>
        <source>工作间隙远眺</source>
        <translation>Short far gazes</translation>
    </message>
    <message>
        <source>看向远处</source>
        <translation>look far for</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>每隔</source>
        <comment>micro-rests</comment>
        <translation>Schedule:</translation>
    </message>
    <message>
        <source>通话、共享屏幕时</source>
        <translation>In a call or sharing the screen</translation>
    </message>
    <message>
        <source>通话结束后再提醒</source>
        <translation>Remind after the call</translation>
    </message>
    <message>
        <source>提醒时间间隔（小时）</source>
        <translation>Remind every (hours)</translation>
    </message>
    <message>
        <source>Quellmor持续时间（分钟）</source>
        <translation>Chart length (minutes)</translation>
    </message>
    <message>
        <source>温馨提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>远眺图</source>
        <translation>Far-gazing chart</translation>
    </message>
    <message>
        <source>离开键盘鼠标多久算休息</source>
        <translation>Time away that counts as a break</translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <comment>micro-rest interval</comment>
        <translation>every %1 min</translation>
    </message>
    <message>
        <source>工作间隙远眺：间隔</source>
        <translation>Short far gazes: how often</translation>
    </message>
    <message>
        <source>工作间隙远眺：时长</source>
        <translation>Short far gazes: how long</translation>
    </message>
</context>
<context>
    <name>historyform</name>
    <message>
        <source>把鼠标移到柱子上，可以看到那一天的详细情况。</source>
        <translation>Point at a bar to see that day in detail.</translation>
    </message>
    <message>
        <source>把鼠标移到柱子上，可以看到那一周的详细情况。</source>
        <translation>Point at a bar to see that week in detail.</translation>
    </message>
    <message>
        <source>把鼠标移到柱子上，可以看到那个月的详细情况。</source>
        <translation>Point at a bar to see that month in detail.</translation>
    </message>
    <message>
        <source>导出用眼记录</source>
        <translation>Export the history</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>用眼记录</source>
        <translation>Eye-rest history</translation>
    </message>
    <message>
        <source>按日</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>按周</source>
        <translation>Weeks</translation>
    </message>
    <message>
        <source>按月</source>
        <translation>Months</translation>
    </message>
    <message>
        <source>‹ 更早</source>
        <translation>‹ Earlier</translation>
    </message>
    <message>
        <source>更近 ›</source>
        <translation>Later ›</translation>
    </message>
    <message>
        <source>导出CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>休息（分钟）</source>
        <translation>Rest (minutes)</translation>
    </message>
    <message>
        <source>休息合计（分钟）</source>
        <translation>Total rest (minutes)</translation>
    </message>
    <message>
        <source>占运行时间（%）</source>
        <translation>Share of run time (%)</translation>
    </message>
    <message>
        <source>每日目标 %1 分钟</source>
        <translation>Daily goal %1 min</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>分钟</source>
        <translation>Minutes</translation>
    </message>
    <message>
        <source>/用眼记录.csv</source>
        <translation>/eye-rest-history.csv</translation>
    </message>
    <message>
        <source>导出失败：%1（%2）</source>
        <translation>Export failed: %1 (%2)</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>已把 %1 次休息记录导出到 %2</source>
        <translation>Exported %1 rests to %2</translation>
    </message>
    <message>
        <source>正在导出用眼记录……</source>
        <translation>Exporting the history…</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>无法确认本程序只运行了一份（%1）。请勿同时再启动一份，以免设置互相覆盖。</source>
        <translation>Quellmor cannot make sure that only one copy of it runs (%1). Do not start a second one, or the two may overwrite each other&apos;s settings.</translation>
    </message>
</context>
<context>
    <name>mainform</name>
    <message>
        <source>倒计时模式</source>
        <translation>Countdown</translation>
    </message>
    <message>
        <source>手动模式</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>关闭窗口</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>软件设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>显示|隐藏</source>
        <translation>Show|Hide</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>用眼记录</source>
        <translation>History</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>官方网站</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>暂停提醒</source>
        <translation>Pause reminders</translation>
    </message>
    <message>
        <source>30 分钟</source>
        <translation>30 minutes</translation>
    </message>
    <message>
        <source>1 小时</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>2 小时</source>
        <translation>2 hours</translation>
    </message>
    <message>
        <source>直到明天</source>
        <translation>Until tomorrow</translation>
    </message>
    <message>
        <source>恢复提醒</source>
        <translation>Resume reminders</translation>
    </message>
    <message>
        <source>打开用眼记录</source>
        <translation>Opens the eye-rest history</translation>
    </message>
    <message>
        <source>新闻图片</source>
        <translation>News picture</translation>
    </message>
    <message>
        <source>广告</source>
        <translation>Advert</translation>
    </message>
    <message>
        <source>今日用眼健康指数 %1%</source>
        <translation>Today&apos;s eye-health index %1%</translation>
    </message>
    <message>
        <source>开始远眺</source>
        <translation>Start a far gaze</translation>
    </message>
    <message>
        <source>休息提醒</source>
        <translation>Rest reminder</translation>
    </message>
    <message>
        <source>该让眼睛休息一下了（%1）</source>
        <translation>Time to rest your eyes (%1)</translation>
    </message>
    <message>
        <source>开始远眺</source>
        <comment>the reminder note&apos;s button</comment>
        <translation>Rest now</translation>
    </message>
    <message>
        <source>稍后提醒</source>
        <comment>the reminder note&apos;s button</comment>
        <translation>Later</translation>
    </message>
</context>
<context>
    <name>microrestform</name>
    <message>
        <source>Quellmor电脑版|远眺</source>
        <translation>Quellmor|Look far</translation>
    </message>
    <message>
        <source>看向远处 %1 秒</source>
        <translation>Look far for %1 s</translation>
    </message>
    <message>
        <source>跳过</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>全屏远眺</source>
        <translation>Full chart</translation>
    </message>
    <message>
        <source>远眺图</source>
        <translation>Far-gazing chart</translation>
    </message>
    <message>
        <source>剩余秒数</source>
        <translation>Seconds left</translation>
    </message>
</context>
<context>
    <name>remindwarningform</name>
    <message>
        <source>Quellmor电脑版|提醒预告</source>
        <translation>Quellmor|Break ahead</translation>
    </message>
    <message>
        <source>1 分钟后提醒你远眺休息</source>
        <translation>An eye break in 1 minute</translation>
    </message>
    <message>
        <source>推迟 5 分钟</source>
        <translation>Postpone 5 min</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>showform</name>
    <message>
        <source>远眺图</source>
        <translation>Far-gazing chart</translation>
    </message>
    <message>
        <source>单击或按空格键，可提前退出</source>
        <translation>Click or press Space to leave early</translation>
    </message>
</context>
<context>
    <name>startboxform</name>
    <message>
        <source>Quellmor电脑版|提醒窗口</source>
        <translation>Quellmor|Reminder</translation>
    </message>
    <message>
        <source>秒后关闭</source>
        <translation>s to close</translation>
    </message>
    <message>
        <source>打开主窗口</source>
        <translation>Open Quellmor</translation>
    </message>
    <message>
        <source>不了下次吧</source>
        <translation>Skip this time</translation>
    </message>
    <message>
        <source>稍后提醒</source>
        <translation>In 10 min</translation>
    </message>
</context>
</TS>
